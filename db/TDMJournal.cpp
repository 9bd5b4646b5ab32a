// Counting the opened data's journal.

#include "db/OwnTransaction.h"
#include "db/TDM.h"

namespace kerna::db {

// Counts the journal with one aggregate query, so the four figures come from the same statement.
// On an empty SIWAKE, SUM and MAX give NULL, which COALESCE turns into 0. TDM::CountJournal runs
// it on the DAT database and remembers the result together with the connection's id, for
// LastJournalCounts to hand out later without a query.
JournalCounts CountJournalOn(Database& database, Transaction& transaction) {
    Query query(database, transaction,
                "SELECT COUNT(*) AS TOTAL,"
                "COALESCE(SUM(CASE WHEN STATUS=0 THEN 1 ELSE 0 END),0) AS VALID,"
                "COALESCE(MAX(REC),0) AS HIGHEST,"
                "COALESCE(MAX(RDB$RECORD_VERSION),0) AS NEWEST FROM SIWAKE");
    query.Open();
    JournalCounts counts;
    if (query.Next()) {
        counts.Total = query.AsInt64("TOTAL");
        counts.Valid = query.AsInt64("VALID");
        counts.HighestRec = query.AsInt64("HIGHEST");
        counts.NewestVersion = query.AsInt64("NEWEST");
    }
    return counts;
}

JournalCounts TDM::CountJournal() {
    OwnTransaction own(IBTransactionDAT);
    own.Start();
    const JournalCounts counts = CountJournalOn(IBDatabaseDAT, IBTransactionDAT);
    own.Commit();
    // Stored only after the commit, so a failed count leaves the earlier result and its connection
    // id untouched.
    journalCounts_ = counts;
    journalCountsConnection_ = IBDatabaseDAT.ConnectionId();
    return counts;
}

std::optional<JournalCounts> TDM::LastJournalCounts() const {
    if (!IBDatabaseDAT.Connected() || journalCountsConnection_ != IBDatabaseDAT.ConnectionId()) {
        return std::nullopt;
    }
    return journalCounts_;
}

}  // namespace kerna::db
