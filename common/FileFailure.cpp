#include "common/FileFailure.h"

#include <cerrno>
#include <filesystem>

namespace kerna {
namespace {

bool IsWrite(FileAction action) {
    return action != FileAction::Read;
}

std::string Head(FileAction action, const std::string& path) {
    switch (action) {
        case FileAction::Read:
            return "ファイル(" + path + ")を読み込めませんでした。";
        case FileAction::Write:
            return "ファイル(" + path + ")を保存できませんでした。";
        case FileAction::CreateFolder:
            return "フォルダ(" + path + ")を作成できませんでした。";
        case FileAction::Replace:
            return "ファイル(" + path + ")を置き換えられませんでした。";
        case FileAction::Flush:
            return "フォルダ(" + path + ")の内容をディスクに書き出せませんでした。";
        case FileAction::Remove:
            return "ファイル(" + path + ")を削除できませんでした。";
    }
    return "ファイル(" + path + ")を扱えませんでした。";
}

// The reason in Japanese, or empty when the system's text is all there is.
std::string Reason(FileAction action, const std::string& path, int error) {
    switch (error) {
        case ENOENT:
            if (!IsWrite(action)) return "ファイルまたはフォルダがありません。";
            return "保存先のフォルダ(" + std::filesystem::path(path).parent_path().string() +
                   ")がありません。";
        case EISDIR:
        // What removing a file name answers when a folder with contents stands there.
        case ENOTEMPTY:
            return "同じ名前のフォルダがあります。";
        case ENOTDIR:
            return "保存先のパスの途中に、フォルダではなくファイルがあります。";
        case EACCES:
        case EPERM:
            return IsWrite(action) ? "書き込む権限がありません。" : "読み込む権限がありません。";
        case ENOSPC:
        case EDQUOT:
            return "ディスクの空き容量が足りません。";
        case EROFS:
            return "読み取り専用のファイルシステムです。";
        case EFBIG:
            return "ファイルが大きすぎます。";
        case ENAMETOOLONG:
            return "ファイル名またはパスが長すぎます。";
        case EIO:
            return "ディスクの読み書きでエラーが発生しました。";
        case EBUSY:
        case ETXTBSY:
            return "ファイルが使用中です。";
        default:
            return {};
    }
}

// "理由: ..." in Japanese, or the system's text as "詳細: ..." where there is no sentence.
std::string ReasonLine(FileAction action, const std::string& path, std::error_code error) {
    const bool systemError =
        error.category() == std::generic_category() || error.category() == std::system_category();
    const std::string reason = systemError ? Reason(action, path, error.value()) : std::string();
    return reason.empty() ? "詳細: " + error.message() : "理由: " + reason;
}

const std::filesystem::filesystem_error* FileErrorOf(const std::exception& error) {
    return dynamic_cast<const std::filesystem::filesystem_error*>(&error);
}

}  // namespace

std::string FileFailureText(FileAction action, const std::string& path, std::error_code error) {
    return Head(action, path) + "\r" + ReasonLine(action, path, error);
}

std::string ErrorText(const std::exception& error) {
    if (const auto* file = FileErrorOf(error)) {
        return FileFailureText(FileAction::Write, file->path1().string(), file->code());
    }
    return error.what();
}

std::string FailureText(const std::string& head, const std::string& path,
                        const std::exception& error) {
    const auto* file = FileErrorOf(error);
    if (file && file->path1() == std::filesystem::path(path)) {
        return head + "\r" + ReasonLine(FileAction::Write, path, file->code());
    }
    return head + "\r" + ErrorText(error);
}

}  // namespace kerna
