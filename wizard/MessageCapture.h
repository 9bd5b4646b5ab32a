#pragma once
// Keeps the boxes shown while it lives instead of showing them, answering each with the
// cautious choice (nobody is there to answer): a run over many datas tells each data's reason in
// one status line, and no box ever waits.

#include <memory>
#include <string>
#include <vector>

#include "common/MessageService.h"

namespace kerna {

struct CapturedBox {
    MsgKind Kind = MsgKind::Information;
    std::string Text;
    MsgButtons Buttons = MsgButtons::Ok;
};

// A box's text on one line: its lines joined by a blank, without the full-width spaces that
// indent them.
std::string OneLine(const std::string& text);

class MessageCapture {
  public:
    // With passErrors, error boxes also go to the service installed before.
    explicit MessageCapture(bool passErrors = false);
    // Puts the service installed before back.
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<CapturedBox>& Boxes() const { return boxes_; }
    void Clear() { boxes_.clear(); }
    // The last box on one line, without the question a box that asks ends with; empty when
    // none was shown.
    std::string LastText() const;

  private:
    class Service;
    std::vector<CapturedBox> boxes_;
    std::unique_ptr<MessageService> previous_;
};

}  // namespace kerna
