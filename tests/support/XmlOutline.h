#pragma once
// The tree of a written XML document as lines, for comparing whole statements in tests.

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace kerna::test {

// One line per element below node: "Name Label =Amount :Text", indented two blanks per depth;
// "=" appears whenever the element has an "Amount" attribute, even an empty one.
void Outline(const pugi::xml_node& node, int depth, std::vector<std::string>& lines);

}  // namespace kerna::test
