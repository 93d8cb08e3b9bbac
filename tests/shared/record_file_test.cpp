/*
 * Checks the file layer: RecordFile reads and writes fixed-length records by number, PrintFile
 * appends text, and small helpers place integers and texts in a byte buffer. Most file contents
 * are prepared or read back as raw bytes through the support functions, so a mistake made alike in
 * writing and reading would still show. Refusals are expected as FileError, and several tests then
 * confirm that the file on disk did not change.
 */
#include "shared/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "support/file_bytes.h"
#include "temp_dir.h"

namespace shared {
namespace {

using RecordFileTest = shared_test::TempDirTest;

TEST_F(RecordFileTest, MissingFileIsCreatedEmptyAndReadsZeros) {
  RecordFile f;
  // With no mask, the permission bits checked below come from Open alone. A mask of 022 would turn
  // 0666 into 0644 and hide the difference. The mask belongs to the whole process, so it is put
  // back right after the call.
  const mode_t previousMask = ::umask(0);
  f.Open("DATA.DAT", 10);
  ::umask(previousMask);
  EXPECT_TRUE(FileExists("DATA.DAT"));
  EXPECT_EQ(f.Length(), 0);
  // Reading past the end gives a record of zeros and not an error.
  EXPECT_EQ(f.Read(5), Bytes(10, 0));
  struct stat st {};
  ASSERT_EQ(::stat("DATA.DAT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(RecordFileTest, RecordsAreNumberedFromOneAndGapsFillWithZeros) {
  RecordFile f;
  f.Open("DATA.DAT", 4);
  // Record 3 starts at byte 8, so records 1 and 2 come into being as a gap.
  f.Write(3, {1, 2, 3, 4});
  f.Write(1, {9});  // short input is padded with zeros
  EXPECT_EQ(f.Length(), 12);
  EXPECT_EQ(f.RecordCount(), 3);
  // The length is given because the text contains zero bytes and would otherwise end at the first
  // one.
  EXPECT_EQ(support::FileBytes("DATA.DAT"), std::string("\x09\0\0\0\0\0\0\0\x01\x02\x03\x04", 12));
  EXPECT_EQ(f.Read(2), Bytes(4, 0));
  EXPECT_EQ(f.Read(3), (Bytes{1, 2, 3, 4}));
}

TEST_F(RecordFileTest, ShortLastRecordReadsPaddedWithZeros) {
  support::WriteFile("DATA.DAT", "\x01\x02\x03\x04\x05\x06");
  RecordFile f;
  f.Open("DATA.DAT", 4);
  EXPECT_EQ(f.Read(2), (Bytes{5, 6, 0, 0}));
  // Only complete records count: 6 / 4 is 1, although record 2 can be read.
  EXPECT_EQ(f.RecordCount(), 1);
}

TEST_F(RecordFileTest, RecordNumbersOutsideTheRangeAreRefused) {
  RecordFile f;
  f.Open("DATA.DAT", 4);
  // 65536 + 2 would turn into record 2 if the number were cut to 16 bits.
  for (int record : {0, -1, MaxRecordNumber + 1, 65536 + 2}) {
    SCOPED_TRACE(record);
    EXPECT_THROW(f.Read(record), FileError);
    EXPECT_THROW(f.Write(record, {1}), FileError);
  }
  EXPECT_EQ(f.Length(), 0);  // nothing wrapped round to another record
  // The highest number is still accepted, which fixes the limit from both sides.
  f.Write(MaxRecordNumber, {7, 7, 7, 7});
  EXPECT_EQ(f.Length(), 4LL * MaxRecordNumber);
}

TEST_F(RecordFileTest, ReadOnlyRefusesMissingFilesAndWrites) {
  RecordFile f;
  EXPECT_THROW(f.Open("NONE.DAT", 4, RecordFile::Mode::ReadOnly), FileError);
  EXPECT_FALSE(FileExists("NONE.DAT"));
  support::WriteFile("DATA.DAT", "\x01\x02\x03\x04");
  // The same object opens a file after its first Open failed.
  f.Open("DATA.DAT", 4, RecordFile::Mode::ReadOnly);
  EXPECT_EQ(f.Read(1), (Bytes{1, 2, 3, 4}));
  EXPECT_THROW(f.Write(1, {9, 9, 9, 9}), FileError);
  EXPECT_EQ(support::FileBytes("DATA.DAT"), "\x01\x02\x03\x04");
}

TEST_F(RecordFileTest, SystemErrorsNameTheFileAndTheReason) {
  ::mkdir("ADIR", 0755);
  RecordFile f;
  // A catch block instead of EXPECT_THROW, because the text of the message is checked too.
  try {
    f.Open("ADIR", 4);
    FAIL() << "opening a directory for writing succeeded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("ADIR: "), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("directory"), std::string::npos) << e.what();
  }
}

// A named pipe in a file's place is refused at once, for reading, writing and appending,
// never waited on.
TEST_F(RecordFileTest, ANamedPipeInPlaceOfAFileIsRefusedWithoutWaiting) {
  // A plain open of a pipe for reading waits until some process opens it for writing, which would
  // hang the test.
  ASSERT_EQ(::mkfifo("PIPE.DAT", 0644), 0);
  const auto expectRefused = [](const std::function<void()>& open, const char* how) {
    try {
      open();
      ADD_FAILURE() << how << ": opened a named pipe";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "PIPE.DAT: not a regular file; it is left as it is") << how;
    }
  };
  expectRefused([] { RecordFile().Open("PIPE.DAT", 4, RecordFile::Mode::ReadOnly); }, "read");
  expectRefused([] { RecordFile().Open("PIPE.DAT", 4); }, "read and write");
  expectRefused([] { PrintFile().Open("PIPE.DAT"); }, "append");
}

TEST_F(RecordFileTest, MovedFileKeepsItsDescriptor) {
  RecordFile a;
  a.Open("DATA.DAT", 2);
  a.Write(1, {5, 6});
  RecordFile b(std::move(a));
  // The descriptor now belongs to b alone, so it is closed once.
  EXPECT_FALSE(a.IsOpen());
  EXPECT_EQ(b.Read(1), (Bytes{5, 6}));
}

TEST_F(RecordFileTest, FileLengthAndDelete) {
  EXPECT_EQ(FileLength("X.TEM"), 0);
  EXPECT_NO_THROW(DeleteFile("X.TEM"));  // a missing file is no error
  support::WriteFile("X.TEM", "\x01\x02\x03");
  EXPECT_EQ(FileLength("X.TEM"), 3);
  DeleteFile("X.TEM");
  EXPECT_FALSE(FileExists("X.TEM"));
}

TEST_F(RecordFileTest, PrintFileAppendsCrLfLinesAndNeverTruncates) {
  support::WriteFile("R.PRT", "old\r\n");
  {
    // The block ends p, and with it its hold on the file, before the file is opened again.
    PrintFile p;
    p.Open("R.PRT");
    p.WriteLine("A");
    // Write adds no line end, so the form feed shares a line with the empty text after it:
    // "\f\r\n".
    p.Write("\f");
    p.WriteLine("");
  }
  PrintFile again;
  again.Open("R.PRT");
  again.WriteLine("B");
  again.Close();
  EXPECT_EQ(support::FileBytes("R.PRT"), "old\r\nA\r\n\f\r\nB\r\n");
}

TEST(RecordViews, IntegersAreSignedLittleEndianAndTextsBlankPadded) {
  Bytes b(8, 0);
  // -2 is 0xFFFE in 16 bits, stored low byte first as FE FF.
  PutInt16(b, 0, -2);
  PutInt16(b, 2, 0x1234);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[2], 0x34);
  EXPECT_EQ(b[3], 0x12);
  EXPECT_EQ(GetInt16(b, 0), -2);
  EXPECT_EQ(GetInt16(b, 2), 0x1234);
  PutText(b, 4, 4, "AB");
  EXPECT_EQ(GetText(b, 4, 4), "AB  ");
  // The field ends where the buffer ends, so text that was not cut to four characters would run
  // past it.
  PutText(b, 4, 4, "ABCDEF");
  EXPECT_EQ(GetText(b, 4, 4), "ABCD");
  EXPECT_EQ(b.size(), 8u);
}

}  // namespace
}  // namespace shared
