#pragma once
// The one exception through which an exporter reports a failure that the user is to see.
// Code 6 leaves the wizard open for correction; every other code ends the run as failed.

#include <stdexcept>
#include <string>

namespace kerna {

class EDataExportError : public std::runtime_error {
  public:
    EDataExportError(const std::string& message, const std::string& detail, int code)
        : std::runtime_error(message), Detail(detail), Code(code) {}

    std::string Detail;
    int Code;
};

}  // namespace kerna
