/*
 * Walks the elements depth first, adding a parent's line before those of its children.
 */
#include "tests/support/XmlOutline.h"

namespace kerna::test {

void Outline(const pugi::xml_node& node, int depth, std::vector<std::string>& lines) {
    for (const pugi::xml_node& child : node.children()) {
        // Text nodes and comments get no line of their own.
        if (child.type() != pugi::node_element) {
            continue;
        }
        std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + child.name();
        if (pugi::xml_attribute label = child.attribute("Label")) {
            line += " " + std::string(label.value());
        }
        if (pugi::xml_attribute amount = child.attribute("Amount")) {
            line += " =" + std::string(amount.value());
        }
        // Looks at the first child alone, so text that follows a nested element does not show in
        // the line.
        if (child.first_child().type() == pugi::node_pcdata) {
            line += " :" + std::string(child.child_value());
        }
        lines.push_back(line);
        Outline(child, depth + 1, lines);
    }
}

}  // namespace kerna::test
