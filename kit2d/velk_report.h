// The kit's refusal lines for an image it cannot use. Without a source a line goes out as the
// kit has always printed it, on the standard output. With one (what the caller read the image
// for and from which file, given by the caller: "screen <name>: <file>") the same words go
// into one ERROR line on the standard error stream that names it, so that an operator reading
// the console learns which file of the data tree to mend; a refusal whose words run over
// several lines (a version mismatch) is then that one line too.
#pragma once

void VelkReport(const char* source, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The version mismatch of an image of kind ("VLRS", "VLDA", with its long name): the kit's
// three lines, or with a source the one.
void VelkReportVersion(const char* source, const char* kind, const char* longName, unsigned version);
