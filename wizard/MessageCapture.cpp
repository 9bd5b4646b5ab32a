/*
 * Stands in for the installed message service for as long as a MessageCapture lives. Its
 * constructor swaps in a recorder that writes straight into boxes_ and keeps the replaced service
 * in previous_, which the destructor puts back. Captures must therefore end in the reverse order
 * of their creation.
 */
#include "wizard/MessageCapture.h"

#include "common/TextLines.h"
#include "shell/TerminalMessages.h"

namespace kerna {

class MessageCapture::Service : public MessageService {
  public:
    explicit Service(std::vector<CapturedBox>& boxes) : boxes_(boxes) {}
    void PassErrorsTo(MessageService* service) { errorsTo_ = service; }
    MsgResult Show(MsgKind kind, const std::string& title, const std::string& text,
                   MsgButtons buttons) override {
        boxes_.push_back({kind, text, buttons});
        // Recorded first, then forwarded; the forwarded box's own answer is dropped, so the caller
        // gets the cautious one either way.
        if (errorsTo_ && kind == MsgKind::Error) errorsTo_->Show(kind, title, text, buttons);
        return CautiousAnswer(buttons);
    }

  private:
    std::vector<CapturedBox>& boxes_;
    MessageService* errorsTo_ = nullptr;
};

MessageCapture::MessageCapture(bool passErrors) {
    auto service = std::make_unique<Service>(boxes_);
    Service* installed = service.get();
    previous_ = SetMessageService(std::move(service));
    if (passErrors) installed->PassErrorsTo(previous_.get());
}

MessageCapture::~MessageCapture() {
    // The recorder that comes back from this call is destroyed here, while the boxes_ it refers to
    // still exists.
    SetMessageService(std::move(previous_));
}

std::string OneLine(const std::string& text) {
    std::string joined;
    for (const std::string& line : SplitLines(text)) {
        // Full-width spaces indent the system's boxes.
        size_t start = 0;
        while (line.compare(start, 3, "　") == 0) start += 3;
        // A line holding nothing but full-width spaces is dropped, so it leaves no double blank.
        if (start < line.size()) joined += (joined.empty() ? "" : " ") + line.substr(start);
    }
    return joined;
}

std::string MessageCapture::LastText() const {
    if (boxes_.empty()) return {};
    std::vector<std::string> lines = SplitLines(boxes_.back().Text);
    const bool asks =
        boxes_.back().Buttons != MsgButtons::Ok && boxes_.back().Buttons != MsgButtons::Yes;
    // A question with only one line is kept, otherwise the text would be empty.
    if (asks && lines.size() > 1) lines.pop_back();
    return OneLine(JoinLines(lines));
}

}  // namespace kerna
