// A small XML reader for tests: elements, attributes, the declaration and
// comments; text other than white space is an error. Enough to check what an
// embedded XML resource holds, element by element.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace mp::testing {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::vector<XmlElement> children;
};

struct XmlDocument {
  std::string declaration;  // the text of <?xml ... ?>, brackets included
  XmlElement root;
};

// Throws std::runtime_error for anything it cannot read.
XmlDocument ParseXml(std::string_view text);

}  // namespace mp::testing
