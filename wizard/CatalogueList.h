#pragma once
// The operator's catalogue as a run over many datas takes it: the rows this program's data
// selection lists (the exporter's kind filter and the data version), each member of a merged
// data after its parent, without the datas the operator has no right to; their state, and the
// listing as a table aligned for a terminal or as CSV, and the file name of each.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "selection/DataSentakuListCtl.h"

namespace kerna {

class TDataInfomation;

struct CatalogueEntry {
    TDataListRec Row;
    // Why the data cannot be taken as the catalogue and its descriptor tell it (broken, in use,
    // held on the shared server); empty when nothing is known against it.
    std::string Refusal;
    std::string State;  // the state's name as the list shows it
};

// The rows listed for the exporter's kind filter (needs the logged-on system database); nothing
// when the catalogue cannot be read (reported). The rights are asked of each data without a
// box: a data the operator may not use is left out, a database failure is shown as an error.
std::optional<std::vector<CatalogueEntry>> OperatorCatalogue(int dataKindFilter,
                                                             TDataInfomation& descriptor);

// One line per entry under a head; columns aligned by their width on a terminal.
std::string CatalogueTable(const std::vector<CatalogueEntry>& entries);
// A head line and one line per entry, fields quoted where they need it, lines ended by CR LF.
std::string CatalogueCsv(const std::vector<CatalogueEntry>& entries);

// "0001_<code>_<year>.xml" from REC, code and fiscal year ("0006-01_…" for a member); the code
// keeps only letters, digits and '-', anything else becomes '_'.
std::string CatalogueFileName(const TDataListRec& row);
// "6" for a listed row, "6-01" for a member.
std::string CatalogueRecText(const TDataListRec& row);

// The columns a terminal gives the text: two for wide and full-width characters.
size_t DisplayWidth(std::string_view utf8);

}  // namespace kerna
