#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "import/statement_import.h"
#include "session/ledger_editor_model.h"

// "明細の取り込み" (Meisai): the preview of a statement before it is written. The target is
// chosen in Combo1 (the cash book, a named account or a named card); the rows fill the grid Grid1
// (date, the statement's text, income, expense, the major, middle and minor items, 取込 and the
// marks), with the totals below. Items are edited in the grid through the pick lists and the
// minor-item box as in every ledger screen; Enter on 取込 ticks or unticks a row; the number
// column drops the selected rows from the import. 取り込む writes the ticked rows as one change.
namespace mirubo {

inline constexpr int kImportGridColumns = 10;  // the number column included
inline constexpr int kImportDateColumn = 1;
inline constexpr int kImportTextColumn = 2;
inline constexpr int kImportMajorColumn = 5;
inline constexpr int kImportMiddleColumn = 6;
inline constexpr int kImportMinorColumn = 7;
inline constexpr int kImportTickColumn = 8;
inline constexpr int kImportMarkColumn = 9;
inline constexpr int kImportGridVisibleRows = 18;
inline constexpr const char* kImportTickMark = "○";

class ImportPreviewModel : public LedgerEditorModel {
 public:
  // `redraw` shows the model's state before a modal step (the number column's prompt).
  ImportPreviewModel(Session& session, Dialogs& dialogs, std::function<void()> redraw = {});

  // Opening the window on a statement file: reads it with the data folder's presets and
  // previews it into the target its preset names, else the cash book. A table no preset knows
  // goes through the column mapping (when one is set); a file that cannot be read or is no
  // statement is said in one message, and the window is to close (false), as it is when the
  // mapping is cancelled.
  bool Open(const std::filesystem::path& file);

  // The column-mapping step: given the file's bytes, the preset the user made for it (already
  // kept when it was named), or nothing when cancelled.
  using ColumnMappingStep = std::function<std::optional<ImportPreset>(const std::string& bytes)>;
  void SetColumnMappingStep(ColumnMappingStep step) { mappingStep_ = std::move(step); }

  // Combo1: the ledgers a statement can go to, and the one chosen.
  const std::vector<std::string>& TargetChoices() const { return targetNames_; }
  int TargetIndex() const { return targetIndex_; }
  // Combo1 changed: the preview is made anew for that ledger (items and duplicates are its own).
  void ChooseTarget(int index);
  // chk_hikiotosi: card purchases take the statement's debit dates where they differ.
  void UseStatementDebitDates(bool use);
  bool StatementDebitDatesShown() const;

  // cmd_torikomi "取り込む": writes the ticked rows. Done (or nothing fitted): says how many
  // were imported and lists the rows refused, and the window is to close. A failed write keeps
  // the window and every choice in it.
  void Import();
  // The window is to close, handed out once.
  bool TakeClose();

  // ---- the grid ----
  const std::string& GridText(int row, int column) const override;
  int GridRows() const { return std::max(1, static_cast<int>(preview_.rows.size())); }
  void ChooseMiddle() override;
  void MiddleChosen(int row, const std::optional<std::string>& major,
                    const std::string& middle) override;
  void ChooseAccount() override {}
  void AcceptMinorItem(const std::string& text) override;
  // The amounts are the statement's own: the preview asks for none.
  void ReceiveAmount(const AmountRequest&, int32_t) override {}

  // ---- what the window shows ----
  const ImportPreview& Preview() const { return preview_; }
  // lbl_meisai: the file's name and format, and the statement's own total where it has one.
  const std::string& StatementCaption() const { return statementText_; }
  // lbl_total: "取り込む 12件　入金 1,000　出金 23,400　重複 2件　項目なし 1件".
  const std::string& TotalsCaption() const { return totalText_; }
  static const std::array<std::string, kImportGridColumns>& HeaderTexts();

 protected:
  int EntryCount() const override { return static_cast<int>(preview_.rows.size()); }
  void CellStep(int row, int column) override;
  void DeleteRows(int firstRow, int lastRow) override;
  void Redraw() override {
    if (redraw_) redraw_();
  }

 private:
  void Rebuild();
  void SyncRows();
  void FillTargetChoices();

  Statement statement_;
  std::string fileName_;
  ImportPreview preview_;
  std::vector<ImportTarget> targets_;
  std::vector<std::string> targetNames_;
  int targetIndex_ = 0;
  std::vector<std::array<std::string, kImportGridColumns>> rows_;
  std::string statementText_;
  std::string totalText_;
  bool close_ = false;
  std::function<void()> redraw_;
  ColumnMappingStep mappingStep_;
};

}  // namespace mirubo
