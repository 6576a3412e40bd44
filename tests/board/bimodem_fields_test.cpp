// Writing the transfer program's two settings: what is written must be what the door reads. The
// first test checks them at the offsets the transfer program keeps them at: the one test that
// reads and writes its configuration by raw offsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/bimodem_fields.h"
#include "support/temp_dir.h"
#include "util/record_file.h"

namespace tarvik::test {
namespace {

// The settings as the door reads them from a file holding `bytes`.
BiModemSettings ReadBack(const std::vector<uint8_t>& bytes) {
  TempDir dir;
  dir.Write("BIMODEM.CFG", std::string(bytes.begin(), bytes.end()));
  RecordFile cfg;
  EXPECT_EQ(RecordFile::Open(dir / "BIMODEM.CFG", 1, OpenMode::kRead, &cfg), kDosOk);
  BiModemSettings s = ReadBiModemSettingsFrom(cfg);
  cfg.Close();
  return s;
}

TEST(BiModemFieldsLayout, TheFieldsLieAt121And201) {
  std::vector<uint8_t> bytes(300, 'x');
  const std::string upload = "C:\\UP\\", log = "C:\\BIMODEM\\BIMODEM.LOG";
  std::copy(upload.begin(), upload.end(), bytes.begin() + 121);
  bytes[121 + upload.size()] = 0;
  std::copy(log.begin(), log.end(), bytes.begin() + 201);
  bytes[201 + log.size()] = ' ';
  BiModemSettings read = ReadBack(bytes);
  EXPECT_EQ(read.upload_directory, "C:\\UP");
  EXPECT_EQ(read.text_log_file, log);

  std::vector<uint8_t> written =
      WithBiModemSettings(std::vector<uint8_t>(300, 'x'), {"C:\\IN", ""});
  std::string expected(300, 'x');
  expected.replace(121, 80, "C:\\IN" + std::string(75, '\0'));
  expected.replace(201, 80, std::string(80, '\0'));
  EXPECT_EQ(std::string(written.begin(), written.end()), expected);
  EXPECT_EQ(kUploadDirectoryOffset, 121u);
  EXPECT_EQ(kTextLogOffset, 201u);
  EXPECT_EQ(kSettingFieldSize, 80u);
}

TEST(BiModemFields, WrittenSettingsReadBackAsTheDoorReadsThem) {
  struct Case {
    std::string upload, log, read_upload;
  } cases[] = {
      {"C:\\UP\\", "C:\\BIMODEM\\BIMODEM.LOG", "C:\\UP"},
      {"C:\\UP", "", "C:\\UP"},
      {std::string(79, 'U'), std::string(79, 'L'), std::string(79, 'U')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upload);
    // Over a file whose fields held longer texts: nothing of the old ones is left.
    std::vector<uint8_t> old(400, 'x');
    for (const auto& bytes : {std::vector<uint8_t>{}, old}) {
      std::vector<uint8_t> written = WithBiModemSettings(bytes, {c.upload, c.log});
      BiModemSettings read = ReadBack(written);
      EXPECT_EQ(read.upload_directory, c.read_upload);
      EXPECT_EQ(read.text_log_file, c.log);
      EXPECT_EQ(written.size(), bytes.empty() ? 281u : 400u);
    }
  }
}

TEST(BiModemFields, OtherBytesOfTheFileStay) {
  std::vector<uint8_t> old(512);
  for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> written = WithBiModemSettings(old, {"C:\\UP", "C:\\LOG"});
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (i >= kUploadDirectoryOffset && i < kTextLogOffset + kSettingFieldSize) continue;
    EXPECT_EQ(written[i], old[i]) << "byte " << i;
  }
}

TEST(BiModemFields, ValuesThatWouldNotReadBackAreRefused) {
  EXPECT_EQ(SettingFieldProblem("C:\\UP"), "");
  EXPECT_EQ(SettingFieldProblem(""), "");
  EXPECT_EQ(SettingFieldProblem(std::string(79, 'a')), "");
  for (const std::string& bad :
       {std::string(80, 'a'), std::string("C:\\MY UP"), std::string("C:\\UP\t"),
        std::string("C:\\\x01UP"), std::string("C:\\UP\0", 6)}) {
    EXPECT_NE(SettingFieldProblem(bad), "") << bad;
  }
}

}  // namespace
}  // namespace tarvik::test
