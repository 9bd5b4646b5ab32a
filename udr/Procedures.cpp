// The file procedures of the system database as a UDR module, declared there as
// EXTERNAL NAME 'kerna_fileops!<name>' ENGINE UDR: FILEOPERATION and DIRECTORYTEST answer one
// row with WBOOL 1 (done, or true) or 0 (false or refused), LONGTOSHORTFILENAME one row with
// SHORTNAME (empty when refused or too long for its field). The data root is read from
// kerna_fileops.conf beside this module on every call, so that a new root needs no server
// restart; a missing or unusable root is an error, not a "no".

#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper

#include <dlfcn.h>
#include <firebird/UdrCppEngine.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "udr/FileOperations.h"

using namespace Firebird;

namespace {

// Firebird's id of the UTF8 character set: paths reach the module as UTF-8, whatever the
// connection speaks.
constexpr unsigned kUtf8 = 4;
constexpr unsigned kModeBytes = 10 * 4;
constexpr unsigned kPathCharacters = 1024;
constexpr unsigned kPathBytes = kPathCharacters * 4;

[[noreturn]] void Raise(ThrowStatusWrapper* status, const std::string& text) {
    const std::string message = "kerna_fileops: " + text;
    const ISC_STATUS vector[] = {isc_arg_gds, isc_random, isc_arg_string,
                                 reinterpret_cast<ISC_STATUS>(message.c_str()), isc_arg_end};
    throw FbException(status, vector);
}

std::filesystem::path ConfigFile() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ConfigFile), &info) || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path() / kerna::udr::kConfigFileName;
}

kerna::udr::DataRoot ConfiguredRoot(ThrowStatusWrapper* status) {
    std::filesystem::path config = ConfigFile();
    auto folder = kerna::udr::ReadDataRootSetting(config);
    if (!folder) Raise(status, "no DataRoot set in " + config.string());
    try {
        return kerna::udr::DataRoot(*folder);
    } catch (const std::runtime_error& e) {
        Raise(status, e.what());
    }
}

template <unsigned N>
std::string Text(const FbVarChar<N>& value, ISC_SHORT null) {
    return null ? std::string() : std::string(value.str, value.length);
}

// A text that does not fit the field (at most `characters` UTF-8 characters in N bytes) answers
// empty, like a refused path.
template <unsigned N>
void SetText(FbVarChar<N>& target, const std::string& text, size_t characters) {
    auto count = static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
    }));
    target.length =
        static_cast<ISC_USHORT>(text.size() <= N && count <= characters ? text.size() : 0);
    std::memcpy(target.str, text.data(), target.length);
}

// WBOOL of the one row: 1 for done (or true), 0 for false or refused.
template <typename Out>
void SetAnswer(Out* out, bool done) {
    out->wboolNull = FB_FALSE;
    out->wbool = done ? 1 : 0;
}

}  // namespace

// Every procedure here answers one row, set when the call opens: the first fetch hands it over.
#define KERNA_ONE_ROW_END_PROCEDURE            \
    FB_UDR_FETCH_PROCEDURE {                   \
        return !std::exchange(fetched_, true); \
    }                                          \
    bool fetched_ = false;                     \
    FB_UDR_END_PROCEDURE

FB_UDR_BEGIN_PROCEDURE(fileoperation)
FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(kModeBytes, kUtf8),
                           mode)(FB_INTL_VARCHAR(kPathBytes, kUtf8),
                                 filepath1)(FB_INTL_VARCHAR(kPathBytes, kUtf8), filepath2));
FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, wbool));

FB_UDR_EXECUTE_PROCEDURE {
    SetAnswer(out, kerna::udr::FileOperation(ConfiguredRoot(status), Text(in->mode, in->modeNull),
                                             Text(in->filepath1, in->filepath1Null),
                                             Text(in->filepath2, in->filepath2Null)));
}

KERNA_ONE_ROW_END_PROCEDURE

FB_UDR_BEGIN_PROCEDURE(directorytest)
FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(kModeBytes, kUtf8),
                           mode)(FB_INTL_VARCHAR(kPathBytes, kUtf8), filepath1));
FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, wbool));

FB_UDR_EXECUTE_PROCEDURE {
    SetAnswer(out, kerna::udr::DirectoryTest(ConfiguredRoot(status), Text(in->mode, in->modeNull),
                                             Text(in->filepath1, in->filepath1Null)));
}

KERNA_ONE_ROW_END_PROCEDURE

FB_UDR_BEGIN_PROCEDURE(longtoshortfilename)
FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(kPathBytes, kUtf8), longname));
FB_UDR_MESSAGE(OutMessage, (FB_INTL_VARCHAR(kPathBytes, kUtf8), shortname));

FB_UDR_EXECUTE_PROCEDURE {
    out->shortnameNull = FB_FALSE;
    SetText(out->shortname,
            kerna::udr::ShortName(ConfiguredRoot(status), Text(in->longname, in->longnameNull)),
            kPathCharacters);
}

KERNA_ONE_ROW_END_PROCEDURE

FB_UDR_IMPLEMENT_ENTRY_POINT
