#pragma once
// The runs of kerna-export beyond one data: the operator's catalogue listed, every data of it
// exported in one session (one logon, each data opened, written and closed in turn, one status
// line each and a summary), and a written file verified against its manifest and its data.

#include <cstdio>
#include <memory>
#include <string>

#include "shell/Startup.h"
#include "wizard/HeadlessExport.h"

namespace kerna {

// Where the run over the catalogue stands, shown on standard error.
class CatalogueProgress {
  public:
    virtual ~CatalogueProgress() = default;
    // Data number index (from 0) of count, of this company, begins.
    virtual void Show(size_t index, size_t count, const std::string& company) = 0;
    // Before a status line is printed.
    virtual void Clear() = 0;
    // A step within the data (connecting, building the statements).
    virtual void Step() {}
};

// A bar with the count and the company redrawn in place on a terminal; else a plain line per
// data.
std::unique_ptr<CatalogueProgress> MakeCatalogueProgress(bool terminal);

// --list: the catalogue to out as a table or CSV. Written when listed, failed otherwise.
RunResult RunCatalogueList(const ExportOptions& options, const HeadlessCredentials& credentials,
                           std::FILE* out);

// --all: every listed data into options.OutputDir, a status line each and the summary to out.
// Written when every data was written (or kept up to date), cancelled when one was stopped or
// refused, failed when one failed.
RunResult RunCatalogueExport(const ExportOptions& options, const HeadlessCredentials& credentials,
                             CatalogueProgress& progress, std::FILE* out);

// --verify: "matches" (written), "changed" with what changed (cancelled), or why it cannot be
// verified (failed), to out. No logon.
RunResult RunVerify(const ExportOptions& options, std::FILE* out);

}  // namespace kerna
