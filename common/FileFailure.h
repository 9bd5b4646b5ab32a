#pragma once
// How a file that could not be read or written is told to the user: one Japanese sentence
// naming the file and what was done, then the reason in Japanese (a missing folder, a folder in
// the file's place, no permission, a full disk, a read-only file system, ...). The system's own
// text comes only as a detail line, for a reason without a Japanese sentence of its own.

#include <exception>
#include <string>
#include <system_error>

namespace kerna {

enum class FileAction { Read, Write, CreateFolder, Replace, Flush, Remove };

// The lines, separated by "\r", for a failure of action on path with the system's error.
std::string FileFailureText(FileAction action, const std::string& path, std::error_code error);

// The text of an error for the user: a file error (std::filesystem::filesystem_error, as the
// file writes throw it) gives FileFailureText of a write; any other error its own text.
std::string ErrorText(const std::exception& error);

// The message of a step that failed on the file path: head, then, for a file error on path,
// its reason alone (head names the file already), else ErrorText of the error.
std::string FailureText(const std::string& head, const std::string& path,
                        const std::exception& error);

}  // namespace kerna
