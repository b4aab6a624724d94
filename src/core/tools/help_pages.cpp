/*
 * Builds the fixed list of help pages on first use, and finds a page by its screen. Small helpers
 * make the parts several pages share: button and toolbar-picture copies, the calculator section,
 * and a keys section built from the grid keys, a screen's own keys and the screen-switching keys.
 * MakePages appends one page per screen in a fixed order. AllHelpPages keeps that list for the
 * rest of the run, and HelpPageOf searches it.
 */
#include "tools/help_pages.h"

#include <algorithm>
#include <string>
#include <utility>

namespace mirubo {

namespace {

using Kind = HelpButton::Kind;

// A plain push button copy: only kind and caption are set, and `command` stays empty.
HelpButton Button(const char* caption) { return {Kind::kButton, caption}; }
// The caption comes from InfoOf for the command, so the picture is labelled the same way the
// command is labelled elsewhere and is not retyped here.
HelpButton Picture(Command command) {
  return {Kind::kCommandPicture, InfoOf(command).caption, command};
}

// The calculator's two keys, explained the same way on every ledger page.
HelpSection CalculatorKeys() {
  // Shared by the cash editor, account editor, automatic debit and card debit pages, so the text
  // is identical on each.
  return {"電卓",
          {Button("税"), Button("入力")},
          "金額は電卓で入力します。「税」を押すと、表示中の金額に消費税を加えます"
          "（税率は「電卓の設定」で変えられます）。「入力」を押すと、金額が明細に書き込まれます。"};
}

// The keys of a screen: what its grid and lists take, then the keys every ledger screen shares.
HelpSection Keys(std::string text) { return {"キー操作", {}, std::move(text)}; }

// Adjacent literals join into one constant string; this is the part about the grid and its lists.
constexpr const char* kGridKeys =
    "矢印キー：セルを移動します。Enter：選んだセルの入力を始めます"
    "（最後のデータの下の空いた行では新しいデータ、「No.」の列では削除の確認）。"
    "一覧では ↑↓ で選び、Enter か → で決めます。← で一つ前の一覧へ戻ります。"
    "入力欄では Enter で決めます。Esc：入力をやめます。";
// Appended after every ledger page's keys, and also after the cash viewer's and the menu's own key
// texts.
constexpr const char* kScreenKeys =
    "F2 現金データの編集、F3 口座データの編集、F4 残高表示、F5 現金データの表示、"
    "F6 グラフ、F7 クレジットカード引落、F8 自動引落の画面へ移ります。"
    "Alt と下線の文字でメニューを開きます。";

// Grid keys first, then the screen's own keys, then the screen-switching keys. The cash editor
// passes its Ctrl keys as `own`; the other ledger pages pass nothing and get only the two shared
// parts.
std::string LedgerKeys(const char* own = "") { return std::string(kGridKeys) + own + kScreenKeys; }

std::vector<HelpPage> MakePages() {
  // The order of the push_back calls below is the order AllHelpPages hands out.
  std::vector<HelpPage> pages;

  // The cash editor page. Its day-step section uses the kPreviousDay and kNextDay kinds, which
  // carry no command.
  pages.push_back(
      {HelpScreen::kCashEditor,
       "Help_1",
       "現金データの編集ヘルプ",
       false,
       {{"データの入力",
         {},
         "明細の最後のデータの下の空いている行をクリックするか、その行で Enter を押すと"
         "入力が始まります。大項目、中項目を一覧から選び、小項目を入力すると電卓が開くので、金額を入力します。"
         "入力が終わると次の行へ進みます。途中でやめるときは Esc キーを押してください。"},
        {"データの修正", {}, "直したいセルをクリックすると、その項目だけを選び直せます。"},
        CalculatorKeys(),
        {"入力できる件数", {}, "1日に入力できるデータは30件までです。"},
        {"現金と口座の間の資金移動",
         {},
         "大項目で「資金移動」を選ぶと、現金と口座の間でお金を移せます。"
         "中項目で「他の口座へ」か「他の口座から」を選び、相手の口座を選んで金額を入力すると、"
         "その口座の明細にも同じ金額が自動で記入されます。"},
        {"データの削除",
         {},
         "削除したい行の「No.」をクリックします。マウスでドラッグすると複数の行をまとめて選べます。"
         "見出しの「No.」をクリックすると、その日のデータをすべて選べます。"},
        {"日付の移動",
         {{Kind::kPreviousDay, "前日"}, {Kind::kNextDay, "翌日"}},
         "左右の矢印で前の日・次の日を表示します。"
         "日付をクリックすると日付を指定する画面が開き、好きな日へ移れます。"},
        Keys(LedgerKeys("Ctrl+← / Ctrl+→：前日・翌日を表示します。"
                        "Ctrl+D：日付を指定する画面を開きます。"))}});

  // The memo page has no grid, so its keys section is its own text only, without LedgerKeys.
  pages.push_back(
      {HelpScreen::kMemo,
       "Help_MEMO",
       "メモ機能のヘルプ",
       false,
       {{"メモの表示",
         {Button("メモ")},
         "「メモ」ボタンを押すか、明細の上で右クリックすると、表示中の日のメモが開きます。"
         "設定メニューの「常時ﾒﾓを表示する」にチェックを付けると、日を変えるたびにメモが表示されます。"},
        {"書ける量", {}, "メモは1日に500バイト（全角で250文字）まで書けます。"},
        {"ウィンドウの移動と大きさ",
         {},
         "メモのウィンドウはタイトルバーをドラッグして動かし、枠をドラッグして大きさを変えられます。"
         "位置と大きさは覚えておき、次に開くときに使います。"},
        Keys("メモを開くとそのまま文字を入力できます。Enter で改行します。"
             "日を変えるとき（Ctrl+← / Ctrl+→）や画面を閉じるときに、メモは保存されます。")}});

  // The clipboard page, the only one constructed with `resizable` true.
  pages.push_back(
      {HelpScreen::kClipboard,
       "CLICP_HELP",
       "ミルボクリップボードのヘルプ",
       true,
       {{"ミルボクリップボードとは",
         {Button("ｸﾘｯﾌﾟ")},
         "毎月のように繰り返し入力する明細を取っておき、好きな日へ写せる場所です。"
         "現金データの編集画面の「ｸﾘｯﾌﾟ」ボタンで開きます。"},
        {"明細をクリップボードへ",
         {},
         "現金データの編集画面で写したい行の「No.」をクリックし（ドラッグで複数行）、"
         "表示される画面で「転送」を押すと、クリップボードの最後に加わります。"},
        {"クリップボードから明細へ",
         {},
         "クリップボードで使いたい行の「No.」をクリックし、「転送」を押すと、"
         "現金データの編集画面に表示中の日へ写されます。「削除」を押すとクリップボードから消えます。"},
        {"入れられる件数", {}, "クリップボードには100件まで入れられます。"},
        {"ウィンドウの位置",
         {},
         "クリップボードのウィンドウは好きな場所へ動かせます。位置は次に開くときにも使います。"},
        Keys("矢印キーでセルを移動します。「No.」の列で Enter を押すと、転送か削除かを選ぶ画面が"
             "開きます。")}});

  pages.push_back(
      {HelpScreen::kAccountEditor,
       "HELP_8",
       "口座データの編集ヘルプ",
       false,
       {{"データの入力",
         {},
         "最後のデータの下の空いている行をクリックすると入力が始まります。"
         "日付を入力し、大項目、中項目を一覧から選び、小項目を入力してから金額を入力します。"
         "途中でやめるときは Esc キーを押してください。"},
        {"データの修正", {}, "直したいセルをクリックすると、その項目だけを入力し直せます。"},
        CalculatorKeys(),
        {"資金移動",
         {},
         "大項目で「資金移動」を選ぶと、現金や他の口座との間でお金を移せます。"
         "中項目で「現金へ」「現金から」「他の口座へ」「他の口座から」のどれかを選ぶと、"
         "相手の現金や口座の明細にも同じ金額が自動で記入されます。"},
        {"データの削除",
         {},
         "削除したい行の「No.」をクリックします。マウスでドラッグすると複数の行をまとめて選べます。"},
        Keys(LedgerKeys())}});

  // The cash viewer has its own arrow and Enter text in place of kGridKeys, followed by the
  // screen-switching keys.
  pages.push_back(
      {HelpScreen::kCashViewer,
       "HELP_10",
       "現金データの表示ヘルプ",
       false,
       {{"ワイルドカード",
         {},
         "「ﾜｲﾙﾄﾞｶｰﾄﾞ」の一覧で大項目を選ぶと、その大項目のデータだけを表示し、合計も"
         "その大項目だけで計算します。「ALL」を選ぶとすべてのデータに戻ります。"},
        {"現金データの編集へ",
         {},
         "日付をクリックすると、その日の現金データの編集画面が開きます。"
         "編集画面を閉じると、この画面に戻ります。"},
        {"テキストファイル出力",
         {},
         "出力メニューの「ﾌｧｲﾙ出力」で、表示中の月のデータをテキストファイルに書き出せます。"
         "ワープロなどに取り込み、保存したグラフの横に並べて家計の記録をまとめられます。"},
        Keys(std::string("矢印キー：セルを移動します。日付の上で Enter を押すと、その日の"
                         "現金データの編集画面が開きます。") +
             kScreenKeys)}});

  pages.push_back(
      {HelpScreen::kAutoDebits,
       "HELP_11",
       "自動引落の設定ヘルプ",
       false,
       {{"自動引落とは",
         {},
         "家賃やローンなど、毎月決まった日に決まった金額が支払われるものを登録しておくと、"
         "ミルボがその日に現金や口座の明細へ自動で記入します。"},
        {"データの入力",
         {},
         "最後のデータの下の空いている行をクリックすると、引落日の入力欄が開きます。"
         "日を入力したら、大項目、中項目を一覧から選び、小項目と金額を入力します。"
         "途中でやめるときは Esc キーを押してください。"},
        {"データの修正", {}, "直したいセルをクリックすると、その項目だけを入力し直せます。"},
        CalculatorKeys(),
        {"引落先と回数",
         {},
         "引落先の一覧で「ミルボ」（現金）か口座を選びます。回数は引落のたびに1つ減り、"
         "0になると引き落とされなくなります。99にすると減らずに毎月続きます。"},
        {"引落の記入",
         {},
         "引落日になると、その日以降に初めてミルボを起動したときに記入されます。"},
        {"データの削除", {}, "削除したい行の「No.」をクリックします。"},
        Keys(LedgerKeys())}});

  pages.push_back(
      {HelpScreen::kCardDebits,
       "HELP_13",
       "クレジットカード引落のヘルプ",
       false,
       {{"データの入力",
         {},
         "最後のデータの下の空いている行をクリックすると、購入日の入力欄が開きます。"
         "日付を入力したら、大項目、中項目を一覧から選び、小項目と金額を入力します。"
         "小項目は引落のときに口座の明細へ写されるので、必ず入力してください。"},
        {"データの修正", {}, "直したいセルをクリックすると、その項目だけを入力し直せます。"},
        CalculatorKeys(),
        {"引落日",
         {},
         "引落日の列には、カードの設定から計算した引き落としの日が入ります。"
         "クリックすると引落日を直せます。"},
        {"引落の記入",
         {},
         "引落日になると、その日以降に初めてミルボを起動したときに、"
         "カードの口座の明細へ記入されます。"},
        {"データの削除", {}, "削除したい行の「No.」をクリックします。"},
        Keys(LedgerKeys())}});

  // The menu page: each section with an empty heading continues the toolbar section, with one
  // command picture and its explanation.
  pages.push_back(
      {HelpScreen::kMenu,
       "HELP_menu",
       "ミルボメニューヘルプ",
       false,
       {{"ツールバー", {}, "ツールバーのボタンは、次のメニューの項目と同じ働きをします。"},
        {"", {Picture(Command::kCashEdit)}, "現金データの編集：日ごとの現金の出入りを入力します。"},
        {"", {Picture(Command::kAccountEdit)}, "口座データの編集：銀行口座の出入りを入力します。"},
        {"", {Picture(Command::kBalance)}, "残高表示：現金とすべての口座の残高を表示します。"},
        {"",
         {Picture(Command::kCashView)},
         "現金データの表示：月度ごとの現金データを一覧で表示します。"},
        {"", {Picture(Command::kGraph)}, "ミルボグラフ表示：支出をグラフで表示します。"},
        {"",
         {Picture(Command::kAnniversaryView)},
         "今日は何の日の表示：昨日・今日・明日の記念日を表示します。"},
        {"", {Picture(Command::kMajorItems)}, "大項目の設定：大項目の名前と収入・支出を決めます。"},
        {"",
         {Picture(Command::kMiddleItems)},
         "中項目の設定：大項目ごとの中項目の名前を決めます。"},
        {"", {Picture(Command::kAccountNames)}, "口座名の設定：口座の名前を決めます。"},
        {"",
         {Picture(Command::kCardNames)},
         "クレジットカード名の設定：カードの名前、引落日、口座を決めます。"},
        {"",
         {Picture(Command::kCardDebits)},
         "クレジットカード引落の設定：カードで買った物を入力します。"},
        {"",
         {Picture(Command::kAutoDebits)},
         "自動引落の設定：毎月決まった日の支払いを登録します。"},
        {"",
         {Picture(Command::kInitialScreen)},
         "初期表示画面の設定：起動したときに開く画面を選びます。"},
        {"",
         {Picture(Command::kAnniversarySettings)},
         "今日は何の日の設定：記念日や予定を登録します。"},
        Keys(std::string("メニュー画面では Ctrl+Tab でタブを切り替え、Tab と矢印キーで絵を選び、"
                         "Enter か Space でその画面を開きます。") +
             kScreenKeys)}});

  return pages;
}

}  // namespace

const std::vector<HelpPage>& AllHelpPages() {
  // A function-local static is built once, on the first call, even if calls come from several
  // threads; the returned reference stays valid until the program ends.
  static const std::vector<HelpPage> pages = MakePages();
  return pages;
}

const HelpPage& HelpPageOf(HelpScreen screen) {
  const auto& pages = AllHelpPages();
  // A linear search in MakePages order; the first page whose screen matches is returned.
  return *std::find_if(pages.begin(), pages.end(),
                       [screen](const HelpPage& page) { return page.screen == screen; });
}

}  // namespace mirubo
