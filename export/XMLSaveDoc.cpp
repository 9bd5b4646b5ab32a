/*
 * Builds the XML tree in memory and turns it into code page 932 bytes. The adding methods all end
 * in Append, which escapes names and attributes and hands ownership of the new node to its parent;
 * text is escaped as it is stored. ToBytes then walks the tree from the root through a
 * Cp932Writer, which converts each piece and tracks the element path for error messages.
 * SaveToFile touches the disk only after the whole conversion has succeeded.
 */
#include "export/XMLSaveDoc.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "common/Sjis.h"
#include "common/TextCase.h"
#include "platform/AtomicFile.h"

namespace kerna {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text. Otherwise the "&" of a new "&amp;" would be
    // found again and the loop would never end.
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool IsAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

bool NamesShiftJis(const std::string& name) {
    const std::string encoding = LowerAscii(name);
    return encoding == "shift_jis" || encoding == "shift-jis" || encoding == "sjis" ||
           encoding == "cp932" || encoding == "windows-31j";
}

// Serialises a tree in code page 932, keeping the path of element names so that a text
// Shift_JIS cannot carry is reported with the element that holds it.
class Cp932Writer {
  public:
    explicit Cp932Writer(std::string& out) : out_(out) {}

    // Leaves the start tag open, so the caller decides between ">" and "/>". Each call must be
    // matched by one Close or CloseEmpty, or path_ no longer fits the position in the tree.
    void Element(const std::string& name, const std::vector<TXmlNodeAttr>& attrs) {
        // Pushed before anything is written, so that a failure in the element's own name or
        // attributes is reported with this element too. Only a pointer is kept: the name must
        // outlive the element's writing.
        path_.push_back(&name);
        out_ += '<';
        Put(name);
        for (const TXmlNodeAttr& attr : attrs) {
            out_ += ' ';
            Put(attr.Name);
            out_ += "=\"";
            Put(attr.Value);
            out_ += '"';
        }
    }
    void Close(const std::string& name) {
        out_ += "</";
        Put(name);
        out_ += '>';
        path_.pop_back();
    }
    void CloseEmpty() {
        out_ += "/>";
        path_.pop_back();
    }
    void Put(const std::string& utf8) {
        // Pure ASCII, which includes the markup, is copied without a conversion.
        if (IsAscii(utf8)) {
            out_ += utf8;
            return;
        }
        try {
            out_ += Utf8ToCp932(utf8);
        } catch (const EncodingError& error) {
            // For a text below BASIC the message starts like "element REPORT/BASIC/KOMONSAKINAME:
            // ", followed by the converter's reason and the text in its escaped form.
            throw EncodingError("element " + Path() + ": " + error.what() + ": \"" + utf8 + "\"");
        }
    }

  private:
    std::string Path() const {
        std::string path;
        for (const std::string* name : path_) path += (path.empty() ? "" : "/") + *name;
        return path;
    }

    std::string& out_;
    std::vector<const std::string*> path_;
};

}  // namespace

std::string EscapeXmlText(const std::string& text) {
    std::string escaped = text;
    ReplaceAll(escaped, "&", "&amp;");
    ReplaceAll(escaped, "<", "&lt;");
    ReplaceAll(escaped, ">", "&gt;");
    ReplaceAll(escaped, "\"", "&quot;");
    ReplaceAll(escaped, "'", "&apos;");
    return escaped;
}

TXmlSaveDoc::TXmlSaveDoc(const std::string& version, const std::string& encoding,
                         const std::string& standAlone) {
    // Checked without regard to case, but the declaration below carries the caller's own spelling.
    if (!NamesShiftJis(encoding)) {
        throw std::invalid_argument("the intermediate file is written in Shift_JIS, not " +
                                    encoding);
    }
    declaration_ = "<?xml version=\"" + version + "\" encoding=\"" + encoding + "\"";
    if (!standAlone.empty()) declaration_ += " standalone=\"" + standAlone + "\"";
    declaration_ += "?>\r\n";
}

TXmlNode* TXmlSaveDoc::CreateRootNode(const std::string& name, const std::string& namespaceUri) {
    // A second root would free the first tree and leave the handles already given out dangling.
    if (root_) throw std::logic_error("the document element exists already");
    root_ = std::make_unique<TXmlNode>(EscapeXmlText(name));
    if (!namespaceUri.empty()) root_->attrs_.push_back({"xmlns", EscapeXmlText(namespaceUri)});
    return root_.get();
}

TXmlNode* TXmlSaveDoc::AddNode(TXmlNode* parent, const std::string& name,
                               const std::string& attrName, const std::string& attrValue) {
    // With the default empty attrName this passes one nameless attribute, which Append drops.
    return Append(ParentOrRoot(parent), name, {{attrName, attrValue}});
}

TXmlNode* TXmlSaveDoc::AddNodeAttrs(TXmlNode* parent, const std::string& name,
                                    const TXmlNodeAttrs& attrs) {
    return Append(ParentOrRoot(parent), name, attrs);
}

void TXmlSaveDoc::AddTextNode(TXmlNode* parent, const std::string& name, const std::string& text,
                              const std::string& attrName, const std::string& attrValue) {
    AddTextNodeAttrs(parent, name, text, {{attrName, attrValue}});
}

void TXmlSaveDoc::AddTextNodeAttrs(TXmlNode* parent, const std::string& name,
                                   const std::string& text, const TXmlNodeAttrs& attrs) {
    // Unlike AddNode, a null parent does not fall back to the document element here.
    if (parent == nullptr) throw std::logic_error("a text element needs a parent");
    TXmlNode* node = Append(parent, name, attrs);
    // From here on Append refuses this node as a parent, which keeps an element to either text or
    // children.
    node->isText_ = true;
    node->text_ = EscapeXmlText(text);
}

TXmlNode* TXmlSaveDoc::ParentOrRoot(TXmlNode* parent) const {
    if (parent != nullptr) return parent;
    if (!root_) throw std::logic_error("no document element to append to");
    return root_.get();
}

TXmlNode* TXmlSaveDoc::Append(TXmlNode* parent, const std::string& name,
                              const TXmlNodeAttrs& attrs) {
    if (parent->isText_) throw std::logic_error("a text element takes no children");
    auto node = std::make_unique<TXmlNode>(EscapeXmlText(name));
    for (const TXmlNodeAttr& attr : attrs) {
        if (!attr.Name.empty()) {
            node->attrs_.push_back({EscapeXmlText(attr.Name), EscapeXmlText(attr.Value)});
        }
    }
    parent->children_.push_back(std::move(node));
    // Growth of children_ moves only the owning pointers, not the nodes, so handles returned
    // earlier stay valid.
    return parent->children_.back().get();
}

std::string TXmlSaveDoc::ToBytes() const {
    std::string bytes = declaration_;
    // Without a document element the result is the declaration alone.
    if (!root_) return bytes;
    Cp932Writer writer(bytes);
    // A local class shares this member's access to the nodes.
    struct Walk {
        static void Node(const TXmlNode& node, Cp932Writer& writer) {
            writer.Element(node.name_, node.attrs_);
            // Only an element without children is shortened to "/>". A text element always gets
            // both tags, even when its text is empty.
            if (!node.isText_ && node.children_.empty()) {
                writer.CloseEmpty();
                return;
            }
            writer.Put(">");
            if (node.isText_) writer.Put(node.text_);
            // Children are written in the order they were added; the recursion goes as deep as the
            // elements are nested.
            for (const auto& child : node.children_) Node(*child, writer);
            writer.Close(node.name_);
        }
    };
    Walk::Node(*root_, writer);
    return bytes;
}

void TXmlSaveDoc::SaveToFile(const std::string& fileName) const {
    std::string bytes;
    try {
        // Converting everything first means that a character Shift_JIS lacks stops the save before
        // the existing file is touched.
        bytes = ToBytes();
    } catch (const EncodingError& error) {
        // Adds the file name in front of the element path that Put has already placed in the
        // message.
        throw EncodingError("cannot write " + fileName + ": " + error.what());
    }
    platform::WriteFileAtomically(fileName, bytes);
}

}  // namespace kerna
