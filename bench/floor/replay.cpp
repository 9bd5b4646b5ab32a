// replay: repeats the database work of one run as kerna-export recorded it (KERNA_SQL_LOG),
// straight on the Firebird OO API with no program logic: the floor that the export's own cost
// is measured against. The operator's password, which the log only marks, is taken from
// KERNA_PASSWORD as kerna-export takes it; the database account's password, also only marked,
// from KERNA_DB_PASSWORD (an embedded attach needs none). Prints the number of rows fetched.
// usage: replay LOG

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Sjis.h"

using namespace Firebird;

namespace {

IMaster* const master = fb_get_master_interface();
IUtil* const util = master->getUtilInterface();

// One status for the whole run: any failure ends it with the client's text.
class Check {
  public:
    Check() : wrapper_(master->getStatus()) {}
    CheckStatusWrapper* operator&() { return &wrapper_; }
    void operator()(const char* what) {
        if (!(wrapper_.getState() & IStatus::STATE_ERRORS)) return;
        char text[2048];
        util->formatStatus(text, sizeof text, &wrapper_);
        throw std::runtime_error(std::string(what) + ": " + text);
    }

  private:
    CheckStatusWrapper wrapper_;
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return out;
}

std::string Password() {
    const char* password = std::getenv("KERNA_PASSWORD");
    if (!password) throw std::runtime_error("the log holds a secret: set KERNA_PASSWORD");
    return kerna::Utf8ToCp932(password);
}

struct Statement {
    IStatement* statement = nullptr;
    IMessageMetadata* out = nullptr;
    std::vector<unsigned char> row;
    IResultSet* cursor = nullptr;
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;  // of the last open or execute
};

class Replay {
  public:
    long Rows() const { return rows_; }
    void Run(const std::vector<std::string>& f);

  private:
    void Attach(const std::vector<std::string>& f);
    void Start(const std::vector<std::string>& f);
    void Prepare(const std::vector<std::string>& f);
    void Execute(const std::vector<std::string>& f, bool open);
    void Fetch(Statement& s, long count);
    void ReadBlob(Statement& s, unsigned column);
    void Free(Statement& s);
    IMessageMetadata* Input(const Statement& s, const std::vector<std::string>& values,
                            size_t first, std::vector<unsigned char>& buffer);

    Check status_;
    IProvider* provider_ = master->getDispatcher();
    std::map<std::string, IAttachment*> attachments_;
    std::map<std::string, ITransaction*> transactions_;
    std::map<std::string, Statement> statements_;
    long rows_ = 0;
};

void Replay::Attach(const std::vector<std::string>& f) {
    IXpbBuilder* dpb = util->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertInt(&status_, isc_dpb_sql_dialect, 3);
    static const std::map<std::string, unsigned char> kTags = {{"user_name", isc_dpb_user_name},
                                                               {"password", isc_dpb_password},
                                                               {"lc_ctype", isc_dpb_lc_ctype},
                                                               {"config", isc_dpb_config}};
    for (size_t i = 3; i < f.size(); ++i) {
        const std::string param = Unescaped(f[i]);
        const size_t eq = param.find('=');
        auto tag = kTags.find(param.substr(0, eq));
        if (tag == kTags.end() || eq + 1 >= param.size()) continue;
        std::string value = param.substr(eq + 1);
        // The log marks the database account's password: taken from the environment, or left
        // out where the engine asks for none (embedded).
        if (value == "secret") {
            const char* given = std::getenv("KERNA_DB_PASSWORD");
            if (!given) continue;
            value = given;
        }
        dpb->insertString(&status_, tag->second, value.c_str());
    }
    status_("dpb");
    attachments_[f[1]] =
        provider_->attachDatabase(&status_, Unescaped(f[2]).c_str(), dpb->getBufferLength(&status_),
                                  dpb->getBuffer(&status_));
    status_("attach");
    dpb->dispose();
}

void Replay::Start(const std::vector<std::string>& f) {
    static const std::map<std::string, unsigned char> kTags = {
        {"read", isc_tpb_read},
        {"write", isc_tpb_write},
        {"read_committed", isc_tpb_read_committed},
        {"rec_version", isc_tpb_rec_version},
        {"concurrency", isc_tpb_concurrency},
        {"consistency", isc_tpb_consistency},
        {"wait", isc_tpb_wait},
        {"nowait", isc_tpb_nowait}};
    IXpbBuilder* tpb = util->getXpbBuilder(&status_, IXpbBuilder::TPB, nullptr, 0);
    std::stringstream names(f[3]);
    std::string name;
    while (std::getline(names, name, ',')) tpb->insertTag(&status_, kTags.at(name));
    transactions_[f[1]] = attachments_.at(f[2])->startTransaction(
        &status_, tpb->getBufferLength(&status_), tpb->getBuffer(&status_));
    status_("start");
    tpb->dispose();
}

void Replay::Prepare(const std::vector<std::string>& f) {
    const std::string sql = f.size() > 4 ? Unescaped(f[4]) : std::string();
    Statement s;
    s.statement = attachments_.at(f[2])->prepare(&status_, transactions_.at(f[3]),
                                                 static_cast<unsigned>(sql.size()), sql.c_str(), 3,
                                                 IStatement::PREPARE_PREFETCH_METADATA);
    status_("prepare");
    s.out = s.statement->getOutputMetadata(&status_);
    s.row.assign(s.out->getMessageLength(&status_), 0);
    status_("output");
    s.attachment = attachments_.at(f[2]);
    statements_[f[1]] = std::move(s);
}

// The input message of the logged values, each typed as the program bound it.
IMessageMetadata* Replay::Input(const Statement& s, const std::vector<std::string>& values,
                                size_t first, std::vector<unsigned char>& buffer) {
    IMessageMetadata* described = s.statement->getInputMetadata(&status_);
    const unsigned count = described->getCount(&status_);
    IMetadataBuilder* builder = described->getBuilder(&status_);
    status_("input");
    std::vector<std::string> bytes(count);
    std::vector<char> kinds(count, 'n');
    for (unsigned i = 0; i < count; ++i) {
        const std::string v = first + i < values.size() ? values[first + i] : "n";
        kinds[i] = v == "secret" ? 's' : v[0];
        const std::string text = v.size() > 2 ? v.substr(2) : std::string();
        const unsigned type = described->getType(&status_, i) & ~1u;
        auto retype = [&](unsigned t, unsigned length, int scale = 0) {
            builder->setType(&status_, i, t);
            builder->setLength(&status_, i, length);
            builder->setScale(&status_, i, scale);
        };
        switch (kinds[i]) {
            case 's': {
                bytes[i] = v == "secret" ? Password() : FromHex(text);
                retype(SQL_VARYING, static_cast<unsigned>(std::max<size_t>(bytes[i].size(), 1)));
                if (type != SQL_VARYING && type != SQL_TEXT && type != SQL_BLOB) {
                    builder->setCharSet(&status_, i, 0);
                }
                builder->setSubType(&status_, i, 0);
                break;
            }
            case 'i':
                retype(SQL_LONG, 4);
                break;
            case 'l':
                retype(SQL_INT64, 8);
                break;
            case 'c':
                retype(SQL_INT64, 8, -4);
                break;
            case 'f':
                retype(SQL_DOUBLE, 8);
                break;
            case 't':
                retype(SQL_TYPE_DATE, 4);
                break;
            case 'b':
                bytes[i] = FromHex(text);
                if (type != SQL_BLOB) builder->setSubType(&status_, i, 0);
                retype(SQL_BLOB, 8);
                break;
            default:
                break;
        }
        bytes[i] = kinds[i] == 's' || kinds[i] == 'b' ? bytes[i] : text;
    }
    IMessageMetadata* layout = builder->getMetadata(&status_);
    status_("layout");
    buffer.assign(layout->getMessageLength(&status_), 0);
    for (unsigned i = 0; i < count; ++i) {
        unsigned char* data = buffer.data() + layout->getOffset(&status_, i);
        short null = kinds[i] == 'n' ? -1 : 0;
        std::memcpy(buffer.data() + layout->getNullOffset(&status_, i), &null, sizeof null);
        const std::string& b = bytes[i];
        switch (kinds[i]) {
            case 's': {
                auto length = static_cast<uint16_t>(b.size());
                std::memcpy(data, &length, 2);
                std::memcpy(data + 2, b.data(), b.size());
                break;
            }
            case 'i': {
                int32_t v = std::stoi(b);
                std::memcpy(data, &v, 4);
                break;
            }
            case 'l':
            case 'c': {
                int64_t v = std::stoll(b);
                std::memcpy(data, &v, 8);
                break;
            }
            case 'f': {
                double v = std::stod(b);
                std::memcpy(data, &v, 8);
                break;
            }
            case 't': {
                unsigned y = 0, m = 0, d = 0;
                std::sscanf(b.c_str(), "%u/%u/%u", &y, &m, &d);
                ISC_DATE date = util->encodeDate(y, m, d);
                std::memcpy(data, &date, sizeof date);
                break;
            }
            case 'b': {
                ISC_QUAD id{};
                IBlob* blob = s.attachment->createBlob(&status_, s.transaction, &id, 0, nullptr);
                for (size_t at = 0; at < b.size(); at += 32 * 1024) {
                    blob->putSegment(
                        &status_, static_cast<unsigned>(std::min<size_t>(32 * 1024, b.size() - at)),
                        b.data() + at);
                }
                blob->close(&status_);
                status_("blob write");
                std::memcpy(data, &id, sizeof id);
                break;
            }
            default:
                break;
        }
    }
    status_("message");
    builder->release();
    described->release();
    return layout;
}

void Replay::Execute(const std::vector<std::string>& f, bool open) {
    Statement& s = statements_.at(f[1]);
    ITransaction* tr = transactions_.at(f[2]);
    s.transaction = tr;
    std::vector<unsigned char> input;
    IMessageMetadata* in = Input(s, f, 3, input);
    if (open) {
        s.cursor = s.statement->openCursor(&status_, tr, in, input.data(), s.out, 0);
        status_("open");
    } else {
        const unsigned type = s.statement->getType(&status_);
        const bool outputs =
            type == isc_info_sql_stmt_exec_procedure && s.out->getCount(&status_) > 0;
        s.statement->execute(&status_, tr, in, input.data(), outputs ? s.out : nullptr,
                             outputs ? s.row.data() : nullptr);
        status_("execute");
    }
    in->release();
}

void Replay::Fetch(Statement& s, long count) {
    for (long i = 0; i < count; ++i) {
        if (s.cursor->fetchNext(&status_, s.row.data()) == IStatus::RESULT_OK) ++rows_;
        status_("fetch");
    }
}

void Replay::ReadBlob(Statement& s, unsigned column) {
    ISC_QUAD id;
    std::memcpy(&id, s.row.data() + s.out->getOffset(&status_, column), sizeof id);
    IBlob* blob = s.attachment->openBlob(&status_, s.transaction, &id, 0, nullptr);
    status_("blob open");
    char buffer[32 * 1024];
    unsigned got = 0;
    while (blob->getSegment(&status_, sizeof buffer, buffer, &got) != IStatus::RESULT_NO_DATA) {
        status_("blob read");
    }
    blob->close(&status_);
    status_("blob close");
}

void Replay::Free(Statement& s) {
    if (s.cursor) s.cursor->release();
    s.out->release();
    s.statement->free(&status_);
    status_("free");
}

void Replay::Run(const std::vector<std::string>& f) {
    const std::string& verb = f.at(0);
    if (verb == "attach") {
        Attach(f);
    } else if (verb == "start") {
        Start(f);
    } else if (verb == "prepare") {
        Prepare(f);
    } else if (verb == "open" || verb == "execute") {
        Execute(f, verb == "open");
    } else if (verb == "fetch") {
        Fetch(statements_.at(f[1]), std::stol(f[2]));
    } else if (verb == "blob") {
        ReadBlob(statements_.at(f[1]), static_cast<unsigned>(std::stoi(f[2])));
    } else if (verb == "close") {
        Statement& s = statements_.at(f[1]);
        s.cursor->close(&status_);
        s.cursor = nullptr;
        status_("close");
    } else if (verb == "free") {
        Free(statements_.at(f[1]));
        statements_.erase(f[1]);
    } else if (verb == "commit") {
        transactions_.at(f[1])->commit(&status_);
        status_("commit");
    } else if (verb == "rollback") {
        transactions_.at(f[1])->rollback(&status_);
        status_("rollback");
    } else if (verb == "release") {
        transactions_.at(f[1])->release();
    } else if (verb == "detach") {
        attachments_.at(f[1])->detach(&status_);
        status_("detach");
    } else {
        throw std::runtime_error("unknown entry " + verb);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: replay LOG\n");
        return 2;
    }
    std::ifstream log(argv[1], std::ios::binary);
    if (!log) {
        std::fprintf(stderr, "replay: cannot read %s\n", argv[1]);
        return 2;
    }
    Replay replay;
    std::string line;
    long number = 0;
    try {
        while (std::getline(log, line)) {
            ++number;
            replay.Run(Fields(line));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "replay: line %ld: %s\n", number, e.what());
        return 2;
    }
    std::printf("%ld\n", replay.Rows());
    return 0;
}
