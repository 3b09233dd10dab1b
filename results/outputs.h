// logic-results: the results log as a terminal table, a spreadsheet, JSON or
// a printable page.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "results/source.h"

namespace results {

void WriteTable(Source& src, std::ostream& out);
void WriteSummaryTable(Source& src, std::ostream& out);
void WriteCsv(Source& src, std::ostream& out, bool latest);
void WriteSummaryCsv(Source& src, std::ostream& out);
void WriteJson(Source& src, std::ostream& out, bool summary);
void WriteHtml(Source& src, std::ostream& out, bool summary);
// Writes a page into a file of its own; false, with the reason told on err,
// when the file cannot be made or was not written whole.
bool WritePage(const std::string& path, std::ostream& err, const std::function<void(std::ostream&)>& write);

// "4,38", or empty when there is no mark.
std::string MeanText(const TestSummary& t);

// The command: arguments without the program name; returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace results
