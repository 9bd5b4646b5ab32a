#pragma once
// The intermediate file as a tree of XML elements held in memory while the exporters fill it,
// written to disk in one step at the end. Strings come in as UTF-8 and are escaped once, when
// they enter the tree; the file carries them in Shift_JIS (code page 932).

#include <memory>
#include <string>
#include <vector>

namespace kerna {

struct TXmlNodeAttr {
    std::string Name;
    std::string Value;
};

using TXmlNodeAttrs = std::vector<TXmlNodeAttr>;

// One element: its name, its attributes in the order they were set, and either children or
// one text. Only elements that can take children are handed out, as TXmlNode*; a handle stays
// valid as long as the writer that made it.
class TXmlNode {
  public:
    explicit TXmlNode(std::string escapedName) : name_(std::move(escapedName)) {}
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

  private:
    friend class TXmlSaveDoc;

    std::string name_;
    std::vector<TXmlNodeAttr> attrs_;
    std::vector<std::unique_ptr<TXmlNode>> children_;
    bool isText_ = false;
    std::string text_;
};

// "&" first, so the entities made by the other replacements are not escaped again.
std::string EscapeXmlText(const std::string& text);

class TXmlSaveDoc {
  public:
    // The file is always written in code page 932, so encoding must name Shift_JIS;
    // std::invalid_argument otherwise. standAlone is declared only when not empty.
    TXmlSaveDoc(const std::string& version, const std::string& encoding,
                const std::string& standAlone = "");
    TXmlSaveDoc(const TXmlSaveDoc&) = delete;
    TXmlSaveDoc& operator=(const TXmlSaveDoc&) = delete;

    // Makes the document element; once only (std::logic_error otherwise).
    TXmlNode* CreateRootNode(const std::string& name, const std::string& namespaceUri = "");

    // parent nullptr appends under the document element. An empty attrName sets no attribute.
    TXmlNode* AddNode(TXmlNode* parent, const std::string& name, const std::string& attrName = "",
                      const std::string& attrValue = "");
    // Attributes with an empty Name are skipped.
    TXmlNode* AddNodeAttrs(TXmlNode* parent, const std::string& name, const TXmlNodeAttrs& attrs);
    // A text element, written with start and end tag even when text is empty.
    void AddTextNode(TXmlNode* parent, const std::string& name, const std::string& text,
                     const std::string& attrName = "", const std::string& attrValue = "");
    void AddTextNodeAttrs(TXmlNode* parent, const std::string& name, const std::string& text,
                          const TXmlNodeAttrs& attrs);

    // The file's bytes: the declaration, CR LF, the document element without any whitespace.
    // Throws EncodingError naming the element whose text Shift_JIS cannot carry.
    std::string ToBytes() const;
    // Replaces fileName atomically with ToBytes(); nothing is written when that fails, and an
    // existing file then stays as it was. Errors name the file.
    void SaveToFile(const std::string& fileName) const;

  private:
    TXmlNode* Append(TXmlNode* parent, const std::string& name, const TXmlNodeAttrs& attrs);
    TXmlNode* ParentOrRoot(TXmlNode* parent) const;

    std::string declaration_;
    std::unique_ptr<TXmlNode> root_;
};

}  // namespace kerna
