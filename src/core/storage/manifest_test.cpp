#include "storage/manifest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "storage/faulty_writer_for_test.h"
#include "storage/journal.h"
#include "storage/temp_dir_for_test.h"

namespace mirubo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A small folder: a master file, two accounts, a month, and side files of the program.
void MakeFolder(const fs::path& dir) {
  WriteFileBytes(dir / "mirubo.dat", Text("master"));
  WriteFileBytes(dir / "kouza1.dat", Text("account one"));
  WriteFileBytes(dir / "kouza3.dat", Text("account three"));
  WriteFileBytes(dir / "mirubo.612", Text("december"));
  WriteFileBytes(dir / "card_closing_days.txt", Text("settings"));
  WriteFileBytes(dir / "mirubo.lock", Text("pc-a 1 2"));
}

Manifest Read(const fs::path& dir) {
  Manifest manifest;
  EXPECT_TRUE(ReadManifest(dir, &manifest).ok());
  return manifest;
}

// Whether the manifest lists exactly the data files as they stand.
void ExpectManifestMatchesFiles(const fs::path& dir) {
  Manifest scanned;
  ASSERT_TRUE(ScanDataFiles(dir, &scanned).ok());
  EXPECT_EQ(Read(dir).files, scanned.files);
}

TEST(ManifestTest, TextRoundTripsAndAnyDamageIsCorrupt) {
  Manifest manifest;
  manifest.generation = 41;
  manifest.files["kouza3.dat"] = {11840, 0x89abcdefu};
  manifest.files["mirubo.612"] = {0, 0};
  const Bytes bytes = EncodeManifest(manifest);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).rfind(
                "mirubo-manifest 1\ngeneration 41\nkouza3.dat 11840 89abcdef\nmirubo.612 0 "
                "00000000\nend ",
                0),
            0u);
  Manifest decoded;
  ASSERT_TRUE(DecodeManifest(bytes, &decoded).ok());
  EXPECT_EQ(decoded.generation, 41u);
  EXPECT_EQ(decoded.files, manifest.files);

  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes altered = bytes;
  altered[altered.size() / 2] ^= 1;
  Manifest side;
  side.files["settings.txt"] = {1, 1};
  const Case damaged[] = {
      {"empty", {}},
      {"cut short", Bytes(bytes.begin(), bytes.end() - 3)},
      {"a byte altered", altered},
      {"a side file named", EncodeManifest(side)},
      {"another format", Text("mirubo-manifest 9\ngeneration 1\nend 00000000\n")},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeManifest(c.bytes, &decoded).code(), Status::Code::kCorrupt);
  }
}

TEST(ManifestTest, EveryCommitOfADataFileWritesTheManifestAndOnlyThose) {
  TempDir dir;
  MakeFolder(dir.path());
  // A folder without a manifest (the Windows program's) gets one at its first commit, made from
  // every data file; side files are never listed.
  ASSERT_TRUE(WriteAt(dir.path() / "kouza3.dat", 0, Text("ACCOUNT")).ok());
  ExpectManifestMatchesFiles(dir.path());
  EXPECT_EQ(Read(dir.path()).generation, 1u);
  EXPECT_FALSE(Read(dir.path()).files.contains("card_closing_days.txt"));

  // Only the entries of the files a change writes are made anew: an entry the manifest holds for
  // a file the change leaves alone is kept as it is, not read again from the disk.
  WriteFileBytes(dir.path() / "kouza1.dat", Text("changed behind the manifest"));
  const ManifestEntry kept = Read(dir.path()).files.at("kouza1.dat");
  struct Step {
    const char* what;
    std::function<void(FileChange*)> change;
    uint64_t generation;  // after it
  };
  const Step steps[] = {
      {"a month written", [](FileChange* c) { c->WriteAt("mirubo.612", 2, Text("CE")); }, 2},
      {"a new month made", [](FileChange* c) { c->Replace("mirubo.701", Text("january")); }, 3},
      {"a month removed", [](FileChange* c) { c->Remove("mirubo.701"); }, 4},
      {"the same bytes again", [](FileChange* c) { c->WriteAt("mirubo.612", 2, Text("CE")); }, 4},
      {"a side file only", [](FileChange* c) { c->Replace("card_closing_days.txt", Text("x")); },
       4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(CommitGathered(dir.path(), [&](FileChange* c) {
                  step.change(c);
                  return Status::Ok();
                }).ok());
    const Manifest manifest = Read(dir.path());
    EXPECT_EQ(manifest.generation, step.generation);
    EXPECT_EQ(manifest.files.at("kouza1.dat"), kept);
    EXPECT_EQ(manifest.files.at("mirubo.612"), EntryOfBytes(FileBytes(dir.path() / "mirubo.612")));
    EXPECT_EQ(manifest.files.contains("mirubo.701"), fs::exists(dir.path() / "mirubo.701"));
  }
}

// The manifest is part of the change: whatever call of the commit fails or is killed, once the
// next start has dealt with the journal the manifest describes the data files as they stand.
TEST(ManifestTest, AStoppedCommitLeavesTheManifestAndTheFilesAgreeing) {
  const auto set_up = [](const fs::path& dir) {
    MakeFolder(dir);
    ASSERT_TRUE(WriteAt(dir / "kouza1.dat", 0, Text("first save")).ok());
  };
  const auto change = [](const fs::path& dir, FileWriter& writer) {
    FileChange c(dir);
    c.WriteAt("kouza3.dat", 0, Text("second save"));
    c.WriteAt("mirubo.dat", 0, Text("MASTER"));
    return CommitFileChange(c, writer);
  };
  TempDir reference;
  set_up(reference.path());
  FaultyWriter counting(0, FaultyWriter::Fault::kFail);
  ASSERT_TRUE(change(reference.path(), counting).ok());
  for (const auto fault : {FaultyWriter::Fault::kFail, FaultyWriter::Fault::kKill}) {
    for (int n = 1; n <= counting.calls(); ++n) {
      SCOPED_TRACE(testing::Message() << "call " << n << (fault == FaultyWriter::Fault::kKill
                                                              ? " killed"
                                                              : " failed"));
      TempDir dir;
      set_up(dir.path());
      FaultyWriter faulty(n, fault);
      try {
        static_cast<void>(change(dir.path(), faulty));
      } catch (const Killed&) {
      }
      PosixFileWriter disk;
      JournalRecovery what = JournalRecovery::kNone;
      ASSERT_TRUE(RecoverJournal(dir.path(), disk, &what).ok());
      ExpectManifestMatchesFiles(dir.path());
    }
  }
}

TEST(ManifestTest, FilesChangedSinceNamesOnlyFilesAChangeWouldWriteOver) {
  TempDir dir;
  MakeFolder(dir.path());
  Manifest seen;
  ASSERT_TRUE(ScanDataFiles(dir.path(), &seen).ok());
  // Another computer's copies arrive: kouza3 replaced, a month it made.
  WriteFileBytes(dir.path() / "kouza3.dat", Text("the other computer's account three"));
  WriteFileBytes(dir.path() / "mirubo.701", Text("the other computer's january"));
  struct Case {
    const char* what;
    std::function<void(FileChange*)> change;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"the replaced file", [](FileChange* c) { c->WriteAt("kouza3.dat", 0, Text("A")); },
       {"kouza3.dat"}},
      {"a file made elsewhere", [](FileChange* c) { c->Replace("mirubo.701", Text("mine")); },
       {"mirubo.701"}},
      {"a file as seen", [](FileChange* c) { c->WriteAt("kouza1.dat", 0, Text("A")); }, {}},
      // Writing what the file already holds writes over nothing.
      {"the replaced file's own bytes",
       [](FileChange* c) { c->WriteAt("kouza3.dat", 0, Text("the other")); }, {}},
      {"writes that end with the replaced file's own bytes",
       [](FileChange* c) {
         c->WriteAt("kouza3.dat", 0, Text("XYZ"));
         c->WriteAt("kouza3.dat", 0, Text("the"));
       },
       {}},
      {"its own bytes and one more",
       [](FileChange* c) {
         c->WriteAt("kouza3.dat", 0, Text("the other"));
         c->WriteAt("kouza3.dat", 4, Text("X"));
       },
       {"kouza3.dat"}},
      {"its own bytes and more beyond its end",
       [](FileChange* c) { c->WriteAt("kouza3.dat", 30, Text("account three and more")); },
       {"kouza3.dat"}},
      {"a side file", [](FileChange* c) { c->Replace("card_closing_days.txt", Text("x")); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileChange change(dir.path());
    c.change(&change);
    std::vector<std::string> named;
    ASSERT_TRUE(FilesChangedSince(change, seen, &named).ok());
    EXPECT_EQ(named, c.named);
  }
  // What this program writes itself is what it has seen next.
  FileChange mine(dir.path());
  mine.Replace("kouza3.dat", Text("mine"));
  ASSERT_TRUE(NoteWrittenFiles(mine, &seen).ok());
  ASSERT_TRUE(CommitFileChange(mine).ok());
  FileChange next(dir.path());
  next.WriteAt("kouza3.dat", 0, Text("M"));
  std::vector<std::string> named;
  ASSERT_TRUE(FilesChangedSince(next, seen, &named).ok());
  EXPECT_TRUE(named.empty());
}

}  // namespace
}  // namespace mirubo
