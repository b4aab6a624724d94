#include "app/master_upgrade.h"

#include "accounts/legacy_account_files.h"
#include "session/window_position.h"

namespace mirubo {
namespace {

constexpr int16_t kCurrentVersion = 1080;

// Raises the version to `threshold` when it is below it; true when the step applies.
bool Below(MasterRecord& m, int16_t threshold) {
  if (m.version >= threshold) return false;
  m.version = threshold;
  return true;
}

}  // namespace

// Works on the record as the caller has just loaded it. The steps run on a copy that replaces
// the caller's record only when every step, the legacy file conversion included, has succeeded;
// both file steps can run again without harm, so a failed start-up can simply be repeated.
bool NeedsUpgrade(const MasterRecord& record) { return record.version < kCurrentVersion; }

Status UpgradeMasterRecord(const std::filesystem::path& dir, MasterRecord* record) {
  if (record->version >= kCurrentVersion) return Status::Ok();
  MasterRecord m = *record;

  if (Below(m, 33)) {
    for (int i = 0; i < 5; ++i) {
      m.cards[i] = m.legacyCards[i];
      m.accountNames[i] = m.legacyAccountNames[i];
    }
  }
  Below(m, 300);
  if (Below(m, 301)) {
    if (Status s = RewriteLegacyAccountDates(dir); !s.ok()) return s;
    m.unusedAfterCalculatorEntry.fill(0);
  }
  if (Below(m, 310)) m.unusedAfterCalculatorEntry.fill(0);
  if (Below(m, 320)) m.cardDebitMonths.fill(2);
  if (Below(m, 330)) {
    m.rangeStartYear = 1995;
    m.rangeEndYear = 1995;
    m.rangeStartMonth = 1;
    m.rangeEndMonth = 2;
    for (int i = 0; i < kMajorCount; ++i) m.rangeShareShown[i].assign(1, '1');
    m.graphScale = 0;
  }
  Below(m, 331);
  Below(m, 332);
  if (Below(m, 333)) m.startMinimised = 0;
  if (Below(m, 900)) {
    if (Status s = CopyLegacyAccountFiles(dir); !s.ok()) return s;
  }
  if (Below(m, 1000)) {
    // The main window position is I4; the graph settings window keeps its low 16 bits.
    m.graphSettingsTop = static_cast<int16_t>(m.windowTop);
    m.graphSettingsLeft = static_cast<int16_t>(m.windowLeft);
  }
  Below(m, 1010);
  Below(m, 1020);
  Below(m, 1030);
  if (Below(m, 1040)) m.calculatorEntry = 1;
  Below(m, 1050);
  Below(m, 1060);
  Below(m, 1070);
  if (Below(m, 1080)) m.consumptionTaxRate = 3.0f;

  *record = std::move(m);
  return Status::Ok();
}

void RepairWindowSettings(MasterRecord* record) {
  // Old records hold the text bytes 0x82 0x73 0x82 0x78 where the memo window's place now is.
  if (record->memoTop != 29570 || record->memoLeft != 30850) return;
  record->memoShown = 0;
  record->memoTop = kMemoInstallTopTwips;
  record->memoLeft = kMemoInstallLeftTwips;
  record->memoWidth = 9300;
  record->memoHeight = 1275;
  record->calculatorTop = 1305;
  record->calculatorLeft = 3435;
}

}  // namespace mirubo
