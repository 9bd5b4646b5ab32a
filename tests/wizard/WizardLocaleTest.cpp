// The wizard window in Japanese (offscreen, on a demo installation): the toolkit's own texts of
// the 参照 save dialog, its overwrite question and a text field's context menu with Qt's
// translations loaded as the program loads them; the file page's refusals with the focus back in
// the edit; a write that fails at Finish told in Japanese; the home folder as the documents
// folder, with nothing written into the program's folder at start-up; a settings file that
// cannot be written after a data choice; the old record of the file that cannot be removed.
//
// The data selection under "BzDataSenkaku" is a stand-in that chooses the demo's REC 1.

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>
#include <set>

#include "platform/KnownFolders.h"
#include "shell/ProcessLauncher.h"
#include "tests/wizard/WizardDriver.h"
#include "ui/QtTranslations.h"
#include "wizard/Manifest.h"

namespace kerna {
namespace {

using test::Child;
using test::Demo;
using test::WhenModal;

class Rec1Selection : public QObject, public ILaunchableProcess {
  public:
    int Execute(bool) override {
        Env().CurrentDataDir = Demo().DataDir(1);
        deleteLater();
        return 1;
    }
    void SetParams(const std::vector<std::string>&) override {}
};

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Every text a user reads on the dialog: labels, buttons, the list's column heads.
QStringList VisibleTexts(const QWidget& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const QHeaderView* header : dialog.findChildren<QHeaderView*>()) {
        for (int column = 0; column < header->count(); ++column) {
            texts << header->model()->headerData(column, Qt::Horizontal).toString();
        }
    }
    return texts;
}

class WizardLocaleTest : public test::WizardDriver {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ui::InstallQtTranslations()); }
    void SetUp() override {
        WizardDriver::SetUp();
        RegisterProcess<Rec1Selection>("BzDataSenkaku");
        env_.Set("XDG_DOCUMENTS_DIR", out_.Path());
    }
    // Logged on, REC 1 chosen, on the file page.
    void ToFilePage() {
        Start();
        Next();
        QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
        Next();
        Next();
        Next();
        ASSERT_EQ(Page(), "page4");
    }
};

TEST_F(WizardLocaleTest, TheSaveDialogAndItsOverwriteQuestionSpeakJapanese) {
    ToFilePage();
    const std::string existing = out_.File("rec1.xml");
    std::filesystem::create_directory(out_.File("提出用"));
    test::WriteFile(existing, "previous");
    QStringList dialogTexts;
    QString question;
    QStringList questionButtons;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "中間ﾌｧｲﾙの指定");
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), out_.Path());
        dialogTexts = VisibleTexts(dialog);
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            for (const QAbstractButton* button : box.buttons()) questionButtons << button->text();
            box.button(QMessageBox::Yes)->click();
        });
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("rec1.xml");
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(&W<QPushButton>("BitBtn4a"), Qt::LeftButton);

    for (const char* japanese : {"アドレス:", "ファイル名(&N):", "ファイルの種類:", "保存(&S)",
                                 "キャンセル", "名前", "サイズ", "タイプ", "更新日"}) {
        EXPECT_TRUE(dialogTexts.contains(japanese))
            << japanese << " not in " << dialogTexts.join(" | ").toStdString();
    }
    // The kind of an entry, which the catalogue keeps under the dialog's older context.
    QString folderKind;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        auto* list = dialog.findChild<QTreeView*>("treeView");
        ASSERT_NE(list, nullptr);
        // The folder's entries are read on a thread of the dialog's.
        QAbstractItemModel& entries = *list->model();
        for (int wait = 0; wait < 500 && folderKind.isEmpty(); ++wait) {
            for (int row = 0; row < entries.rowCount(list->rootIndex()); ++row) {
                const QModelIndex name = entries.index(row, 0, list->rootIndex());
                if (name.data().toString() == "提出用") {
                    folderKind = entries.index(row, 2, list->rootIndex()).data().toString();
                }
            }
            QTest::qWait(10);
        }
        dialog.reject();
    });
    QTest::mouseClick(&W<QPushButton>("BitBtn4a"), Qt::LeftButton);
    EXPECT_EQ(folderKind, "フォルダ");
    for (const char* english : {"File &name:", "Files of type:", "&Save", "Cancel",
                                "Look in:", "Name", "Size", "Type", "Date Modified"}) {
        EXPECT_FALSE(dialogTexts.contains(english)) << english;
    }
    EXPECT_EQ(question, "rec1.xml は既に存在します。\n置き換えますか?");
    EXPECT_EQ(questionButtons, QStringList({"はい(&Y)", "いいえ(&N)"}));
    EXPECT_EQ(W<QLineEdit>("Edit4a").text().toStdString(), existing);
}

TEST_F(WizardLocaleTest, TheFileFieldsContextMenuSpeaksJapanese) {
    ToFilePage();
    auto& edit = W<QLineEdit>("Edit4a");
    edit.setText("rec1.xml");
    const QPoint centre = edit.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, edit.mapToGlobal(centre));
    QApplication::sendEvent(&edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text().section('\t', 0, 0);
    }
    menu->close();
    EXPECT_EQ(texts, QStringList({"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                                  "貼り付け(&P)", "削除", "すべてを選択"}));
}

TEST_F(WizardLocaleTest, TheFilePageRefusesBlanksAndFoldersWithTheFocusInTheEdit) {
    ToFilePage();
    std::filesystem::create_directory(out_.File("folder"));
    // A name typed on after the stored file's: that file stands where a folder should.
    test::WriteFile(out_.File("stored.xml"), "old");
    auto& edit = W<QLineEdit>("Edit4a");
    const std::pair<std::string, std::string> refused[] = {
        {"   ", "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r"},
        {out_.File("folder"), "指定された中間ﾌｧｲﾙ(" + out_.File("folder") +
                                  ")はﾌｫﾙﾀﾞです。\rﾌｫﾙﾀﾞの中のﾌｧｲﾙ名を指定してから[次へ]をｸﾘｯｸ"
                                  "してください。\r"},
        {"folder", "指定された中間ﾌｧｲﾙ(" + out_.File("folder") +
                       ")はﾌｫﾙﾀﾞです。\rﾌｫﾙﾀﾞの中のﾌｧｲﾙ名を指定してから[次へ]をｸﾘｯｸ"
                       "してください。\r"},
        {out_.File("nodir/rec1.xml"), "中間ﾌｧｲﾙの保存先ﾌｫﾙﾀﾞ(" + out_.File("nodir") +
                                          ")が見つかりません。\r存在するﾌｫﾙﾀﾞを指定してから["
                                          "次へ]をｸﾘｯｸしてください。\r"},
        {out_.File("stored.xml/x.xml"), "中間ﾌｧｲﾙの保存先ﾌｫﾙﾀﾞ(" + out_.File("stored.xml") +
                                            ")が見つかりません。\r存在するﾌｫﾙﾀﾞを指定してから["
                                            "次へ]をｸﾘｯｸしてください。\r"},
    };
    for (const auto& [name, warning] : refused) {
        W<QPushButton>("Button2").setFocus();
        edit.setText(QString::fromStdString(name));
        Next();
        EXPECT_EQ(Page(), "page4") << name;
        ASSERT_FALSE(messages_.Shown().empty());
        EXPECT_EQ(messages_.Shown().back().text, warning) << name;
        EXPECT_EQ(messages_.Shown().back().kind, MsgKind::Warning) << name;
        EXPECT_EQ(form_->focusWidget(), &edit) << name;
    }
    // A bare name goes into the documents folder.
    edit.setText("rec1.xml");
    Next();
    ASSERT_EQ(Page(), "page5");
    EXPECT_TRUE(SummaryLines().contains(" " + QString::fromStdString(out_.File("rec1.xml"))));
}

TEST_F(WizardLocaleTest, AWriteThatFailsAtFinishIsToldInJapaneseAndTheWindowStays) {
    ToFilePage();
    std::filesystem::create_directory(out_.File("sub"));
    const std::string file = out_.File("sub/rec1.xml");
    W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");
    // The folder goes after the page has accepted it.
    std::filesystem::remove(out_.File("sub"));
    Next();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(Page(), "page5");
    EXPECT_EQ(form_->ResultCode(), RunResult::Failed);
    ASSERT_FALSE(messages_.Shown().empty());
    EXPECT_EQ(messages_.Shown().back().kind, MsgKind::Error);
    EXPECT_EQ(messages_.Shown().back().text,
              "中間ファイル(" + file + ")を作成できませんでした。\r理由: 保存先のフォルダ(" +
                  out_.File("sub") + ")がありません。");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The old record of the file goes before the file is written; when it cannot, the user reads
// why in Japanese and the old file stays.
TEST_F(WizardLocaleTest, ARecordThatCannotBeRemovedAtFinishIsToldInJapanese) {
    ToFilePage();
    const std::string file = out_.File("rec1.xml");
    const std::string record = ManifestPath(file);
    test::WriteFile(file, "old");
    std::filesystem::create_directory(record);
    test::WriteFile(record + "/kept", "x");
    W<QLineEdit>("Edit4a").setText(QString::fromStdString(file));
    Next();
    ASSERT_EQ(Page(), "page5");
    Next();
    EXPECT_TRUE(form_->isVisible());
    ASSERT_FALSE(messages_.Shown().empty());
    EXPECT_EQ(messages_.Shown().back().kind, MsgKind::Error);
    EXPECT_EQ(messages_.Shown().back().text,
              "中間ファイル(" + file + ")を作成できませんでした。\rファイル(" + record +
                  ")を削除できませんでした。\r理由: 同じ名前のフォルダがあります。");
    EXPECT_EQ(test::ReadFile(file), "old");
}

TEST_F(WizardLocaleTest, WithoutADocumentsFolderTheHomeFolderAndNothingInTheProgramsFolder) {
    test::TempDir home;
    env_.Set("HOME", home.Path());
    env_.Clear("XDG_DOCUMENTS_DIR");
    const std::string programDir =
        std::filesystem::path(platform::ExecutablePath()).parent_path().string();
    const std::set<std::string> before = Entries(programDir);
    Start();
    EXPECT_EQ(form_->DocumentsFolder, home.Path());
    EXPECT_EQ(Env().DocumentsDir.rfind(home.Path() + "/", 0), 0u) << Env().DocumentsDir;
    EXPECT_EQ(Entries(programDir), before) << "start-up wrote into " << programDir;
}

TEST_F(WizardLocaleTest, ASettingsFileThatCannotBeWrittenAfterTheDataChoiceIsTold) {
    Start();
    Next();
    // A folder in the place of the wizard's settings file.
    const std::string settings = Env().UserTempDir + "/KrRendo.ini";
    std::filesystem::remove(settings);
    std::filesystem::create_directory(settings);
    QTest::mouseClick(&W<QPushButton>("btnDataSentaku"), Qt::LeftButton);
    std::filesystem::remove(settings);
    EXPECT_EQ(form_->DataInfoLines().size(), 4);
    ASSERT_FALSE(messages_.Shown().empty());
    EXPECT_EQ(messages_.Shown().back().text, "連動設定ファイル(" + settings +
                                                 ")を保存できませんでした。\r理由: "
                                                 "同じ名前のフォルダがあります。");
}

}  // namespace
}  // namespace kerna
