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

namespace mp {
namespace {

// The length is passed explicitly, so zero bytes, as an icon may hold, do not cut the string
// short.
std::string AsText(ResourceBytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Paths are relative to MIXPAINT_SOURCE_DIR, or to the working directory when it is unset. Binary
// mode keeps line ends as stored, which a byte comparison needs. A file that cannot be opened
// records a failure and gives an empty string.
std::string SourceFile(const std::string& relative) {
  const char* root = std::getenv("MIXPAINT_SOURCE_DIR");
  std::ifstream in(std::string(root != nullptr ? root : ".") + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot open " << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ResourceTable, FindsByTypeAndNameWithStringNamesIgnoringCase) {
  // Static because the table hands back these very addresses, as the data() checks below show; the
  // entries stay registered after the test returns.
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

  // Another spelling of the same key, so this overwrites the first entry instead of adding a
  // second one.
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
  // The icon is looked up as a group icon yet compared with the whole .ico file: the table holds
  // the file as it is, not split into images.
  const std::vector<Embedded> embedded = {
      {RT_RCDATA, "TFORM1", "resources/main_form.form"},
      {RT_GROUP_ICON, "MAINICON", "resources/mainicon.ico"},
      {RT_MANIFEST, std::uint16_t{1}, "resources/mixpaint.manifest"},
  };
  for (const Embedded& e : embedded) {
    const auto bytes = FindResource(e.type, e.name);
    // Must stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(bytes) << e.name.ToString();
    EXPECT_EQ(AsText(*bytes), SourceFile(e.file)) << e.file;
  }
}

// What the manifest is for: its one dependency, the common controls in
// version 6. That the executable carries the file unchanged is shown above.
TEST(EmbeddedResources, ManifestAsksForTheVersion6CommonControls) {
  const auto bytes = FindResource(RT_MANIFEST, std::uint16_t{1});
  ASSERT_TRUE(bytes);
  const std::string manifest = AsText(*bytes);
  const std::size_t open = manifest.find("<dependentAssembly>");
  const std::size_t close = manifest.find("</dependentAssembly>");
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(close, std::string::npos);
  // With the tags the other way round, close - open would wrap to a huge unsigned length.
  ASSERT_LT(open, close);
  // Searching from open + 1 steps past the tag already found.
  ASSERT_EQ(manifest.find("<dependentAssembly>", open + 1), std::string::npos) << "only one";
  const std::string dependent = manifest.substr(open, close - open);
  // Looked for only between the two tags, so the same text elsewhere in the manifest does not
  // count. The name must be followed directly by the version, with one space between them.
  EXPECT_NE(dependent.find(".Common-Controls\" version=\"6.0.0.0\""), std::string::npos)
      << dependent;
}

}  // namespace
}  // namespace mp
