/*
 * Checks ORDER BY text against a fixed list of column names, because it goes into a statement as
 * text and cannot be passed as a bound value.
 */
#include "selection/OrderByText.h"

#include <regex>
#include <stdexcept>

#include "common/TextCase.h"

namespace kerna {

std::string CheckedOrderBy(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    static const std::string kColumn =
        "(REC|ROWNO|ENTTEXT|SHOUGOU|PASNAME|NETDRIVE|DATATYPE|CODETYPE|NENDO|KISHU|KIMATU|"
        "DATALOCK|KYOYULOCK|TANTOU|VER_MAJOR|VER_MINOR1|VER_MINOR2|VER_TEXT|UPDATE_LOCK|GASSAN|"
        "DATACODE|DATA_STATUS)";
    static const std::string kItem =
        "\\s*(" + kColumn + "|UPPER\\s*\\(\\s*" + kColumn + "\\s*\\))(\\s+(ASC|DESC))?\\s*";
    static const std::regex kOrderBy("\\s*ORDER\\s+BY\\s" + kItem + "(," + kItem + ")*");
    // The whole text must match, so nothing can follow the last item. Matching uses an upper-cased
    // copy, while the caller's own spelling is returned.
    if (!std::regex_match(UpperAscii(text), kOrderBy)) {
        throw std::invalid_argument("並び順の指定が正しくありません。(" + text + ")");
    }
    return text;
}

}  // namespace kerna
