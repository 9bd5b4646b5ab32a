/*
 * Reads a caller's name=value lines into SelectionParams. Two small lookups, one for text and one
 * for whole numbers, search the lines anew for a given name, so the order of different names does
 * not matter. Some names are read only when another allows it: the conditions need JyokenSet, and
 * the OnlySA values need type 5.
 */
#include "selection/SelectionParams.h"

#include <optional>

#include "common/Numbers.h"
#include "common/TextCase.h"
#include "common/TextLines.h"

namespace kerna {
SelectionParams ParseSelectionParams(const std::vector<std::string>& lines) {
    // Names as a list of values: case-insensitive, the first line of a name counts.
    auto value = [&lines](const char* name) -> std::optional<std::string> {
        const std::string wanted = UpperAscii(name);
        for (const std::string& line : lines) {
            // The first "=" splits the line, so a value may contain further ones. Names are not
            // trimmed: "SyoriType =3" is not found.
            const size_t equals = line.find('=');
            if (equals != std::string::npos && UpperAscii(line.substr(0, equals)) == wanted) {
                return line.substr(equals + 1);
            }
        }
        return std::nullopt;
    };
    auto integer = [&value](const char* name) {
        const std::optional<std::string> text = value(name);
        // A missing name and a value that is no whole number both give nullopt, so callers fall
        // back to the same default.
        return text ? WholeNumber(*text) : std::nullopt;
    };

    SelectionParams params;
    if (const std::optional<int> type = integer("SyoriType")) {
        // Above 5 is an error, but a negative type is ignored and leaves the default 0.
        if (*type > 5) throw SelectionParamError(kSyoriTypeOutOfRange);
        if (*type >= 0) params.SyoriType = *type;
    }
    params.FormStyle = integer("FormStyle").value_or(0);
    // Presence alone counts, so "JyokenSet=0" also switches the fixed conditions on.
    params.JyokenSet = value("JyokenSet").has_value();
    if (params.JyokenSet) {
        params.DataType = integer("DataType").value_or(0);
        params.CodeType = integer("CodeType").value_or(0);
        // The later of these names wins over the earlier whatever the order of the lines.
        const std::pair<const char*, int> versions[] = {{"DataVer", kVersionEqual},
                                                        {"DataVerMajor", kVersionMajor},
                                                        {"DataVerMore", kVersionAtLeast}};
        // With "DataVer=10.0" and "DataVerMajor=10" both given, the second pass overwrites the
        // first, leaving "10" and kVersionMajor.
        for (const auto& [name, mode] : versions) {
            if (const std::optional<std::string> text = value(name)) {
                params.VersionText = *text;
                params.VersionMode = mode;
            }
        }
        params.ManualFree = value("ManualFree") == std::optional<std::string>("1");
    }
    if (params.SyoriType == 5) {
        params.OnlySA_Syori = value("OnlySA_Syori").value_or("");
        params.OnlySA_BackupPath = value("OnlySA_BackupPath").value_or("");
    }
    return params;
}

SelectionParams ParseSelectionParams(const std::string& text) {
    return ParseSelectionParams(SplitLines(text));
}

}  // namespace kerna
