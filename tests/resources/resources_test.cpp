// The resource table, and what the program's executable carries: the window
// definition, the icon and the manifest, byte for byte as in resources/.
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/resources/mini_xml.h"

namespace mp {
namespace {

std::string AsText(ResourceBytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string SourceFile(const std::string& relative) {
  const char* root = std::getenv("MIXPAINT_SOURCE_DIR");
  std::ifstream in(std::string(root != nullptr ? root : ".") + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot open " << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ResourceTable, FindsByTypeAndNameWithStringNamesIgnoringCase) {
  static const std::array<std::uint8_t, 3> kText = {1, 2, 3};
  static const std::array<std::uint8_t, 2> kNumbered = {4, 5};
  RegisterResource(RT_RCDATA, "Test_Block", kText);
  RegisterResource(RT_RCDATA, std::uint16_t{7}, kNumbered);

  for (const char* spelling : {"Test_Block", "TEST_BLOCK", "test_block"}) {
    const auto found = FindResource(RT_RCDATA, spelling);
    ASSERT_TRUE(found) << spelling;
    EXPECT_EQ(found->data(), kText.data());
    EXPECT_EQ(found->size(), kText.size());
  }
  EXPECT_FALSE(FindResource(RT_MANIFEST, "Test_Block")) << "the type is part of the key";
  ASSERT_TRUE(FindResource(RT_RCDATA, std::uint16_t{7}));
  EXPECT_EQ(FindResource(RT_RCDATA, std::uint16_t{7})->data(), kNumbered.data());
  EXPECT_FALSE(FindResource(RT_RCDATA, "7")) << "the number 7 and the string \"7\" differ";
  EXPECT_FALSE(FindResource(RT_RCDATA, "Missing"));

  RegisterResource(RT_RCDATA, "test_block", kNumbered);
  EXPECT_EQ(FindResource(RT_RCDATA, "Test_Block")->data(), kNumbered.data()) << "replaced";
}

TEST(ResourceTable, NamesPrintAsNumberOrUpperCasedText) {
  EXPECT_EQ(ResourceName(std::uint16_t{24}).ToString(), "#24");
  EXPECT_EQ(ResourceName("TForm1").ToString(), "TFORM1");
  EXPECT_TRUE(ResourceName(std::uint16_t{1}).IsNumber());
  EXPECT_FALSE(ResourceName("MAINICON").IsNumber());
}

TEST(EmbeddedResources, AreTheFilesOfTheResourcesFolderByteForByte) {
  struct Embedded {
    ResourceType type;
    ResourceName name;
    const char* file;
  };
  const std::vector<Embedded> embedded = {
      {RT_RCDATA, "TFORM1", "resources/main_form.form"},
      {RT_GROUP_ICON, "MAINICON", "resources/mainicon.ico"},
      {RT_MANIFEST, std::uint16_t{1}, "resources/mixpaint.manifest"},
  };
  for (const Embedded& e : embedded) {
    const auto bytes = FindResource(e.type, e.name);
    ASSERT_TRUE(bytes) << e.name.ToString();
    EXPECT_EQ(AsText(*bytes), SourceFile(e.file)) << e.file;
  }
}

TEST(EmbeddedResources, ManifestAsksForTheVersion6CommonControls) {
  const auto bytes = FindResource(RT_MANIFEST, std::uint16_t{1});
  ASSERT_TRUE(bytes);
  const testing::XmlDocument doc = testing::ParseXml(AsText(*bytes));

  EXPECT_EQ(doc.declaration, R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");
  using Attributes = std::map<std::string, std::string>;
  const testing::XmlElement& assembly = doc.root;
  EXPECT_EQ(assembly.name, "assembly");
  EXPECT_EQ(assembly.attributes, (Attributes{{"xmlns", "urn:schemas-microsoft-com:asm.v1"},
                                             {"manifestVersion", "1.0"}}));

  // Exactly two things: the program's identity, then one dependency.
  ASSERT_EQ(assembly.children.size(), 2U);
  const testing::XmlElement& identity = assembly.children[0];
  EXPECT_EQ(identity.name, "assemblyIdentity");
  EXPECT_EQ(identity.attributes, (Attributes{{"type", "win32"},
                                             {"name", "App.Paint.Mixer"},
                                             {"version", "1.0.0.0"},
                                             {"processorArchitecture", "*"}}));
  EXPECT_TRUE(identity.children.empty());

  const testing::XmlElement& dependency = assembly.children[1];
  EXPECT_EQ(dependency.name, "dependency");
  EXPECT_TRUE(dependency.attributes.empty());
  ASSERT_EQ(dependency.children.size(), 1U);
  const testing::XmlElement& dependent = dependency.children[0];
  EXPECT_EQ(dependent.name, "dependentAssembly");
  EXPECT_TRUE(dependent.attributes.empty());
  ASSERT_EQ(dependent.children.size(), 1U);
  const testing::XmlElement& controls = dependent.children[0];
  EXPECT_EQ(controls.name, "assemblyIdentity");
  EXPECT_EQ(controls.attributes, (Attributes{{"type", "win32"},
                                             {"name", "Microsoft.Windows.Common-Controls"},
                                             {"version", "6.0.0.0"},
                                             {"publicKeyToken", "6595b64144ccf1df"},
                                             {"language", "*"},
                                             {"processorArchitecture", "*"}}));
  EXPECT_TRUE(controls.children.empty());
}

}  // namespace
}  // namespace mp
