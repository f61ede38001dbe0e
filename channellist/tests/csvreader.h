#pragma once
// A strict reader of comma-separated text by RFC 4180, for checking what the
// CSV writer wrote: every record ends in CR LF; a field is either plain (no
// comma, double quote, CR or LF in it) or enclosed in double quotes, with the
// double quotes inside it doubled, and may then hold commas and line breaks.

#include <optional>
#include <string>
#include <vector>

using CsvRecord = std::vector<std::string>;

// The records of the text, or nothing when the text breaks a rule; `error`
// then says which and where.
std::optional<std::vector<CsvRecord>> ReadCsv(const std::string& text, std::string* error = nullptr);
