/*
 * Builds the two-page settings window and carries its choices into the shared settings record and
 * the settings file. Boxes, language and fonts change the record as soon as they are used, while
 * the scale, paths and description file stay in their controls until a save. saveSettings writes
 * both kinds to the file, reads the written lines back into the record, tells the owner, and then
 * names what waits for a restart. The pages are built before the signals are connected, because
 * the slots read controls from both of them.
 */
#include "settings_window/settings_window.h"

#include "controls/image_button.h"
#include "controls/label_name.h"
#include "controls/picture_table.h"
#include "model/font_convert.h"
#include "model/help_file_names.h"
#include "model/language_files.h"
#include "model/settings_store.h"
#include "model/spelling.h"
#include "store/document_reports.h"
#include "store/node_viewer_factory.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 280;
constexpr int kBelowOwnerTop = 40;
constexpr int kLabelLeft = 12;
constexpr int kFieldLeft = 150;
constexpr int kFieldWidth = 200;
constexpr int kFieldHeight = 20;
constexpr int kScaleMax = 100;
constexpr int kSpellLeft = 210;

void addRule(QWidget *page, int left, int top, int right)
{
    // The right end is a coordinate, not a width: left 4 and right 386 give a rule 382 pixels
    // long.
    auto *rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(left, top, right - left, 2);
}

QLabel *addLabel(QWidget *page, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, page);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A bold caption between two rules, or followed by one when it starts the line.
void addSection(QWidget *page, const QString &text, bool ruleBefore)
{
    QLabel *label = addLabel(page, text, kLabelLeft, 6);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Measured again because bold text is wider, and the rule after the caption starts from this
    // width. A caption 60 wide at 12 has its rule start at 76.
    label->adjustSize();
    const int middle = label->y() + label->height() / 2;
    if (ruleBefore)
        addRule(page, 4, middle, kLabelLeft - 2);
    addRule(page, label->x() + label->width() + 4, middle, kWidth - 14);
}

QCheckBox *addBox(QWidget *page, const QString &text, int left, int top, bool checked)
{
    auto *box = new QCheckBox(text, page);
    box->setChecked(checked);
    box->move(left, top);
    box->adjustSize();
    return box;
}

QLineEdit *addField(QWidget *page, int top, const QString &text)
{
    auto *field = new QLineEdit(page);
    // The field is written back on save: a stored text longer than a line edit takes by default
    // must not come back cut.
    field->setMaxLength(qMax(field->maxLength(), int(text.size())));
    // The limit must be raised first, since setText cuts at the limit in force. At the default of
    // 32767, a stored text of 40000 characters would lose its end, and the next save would write
    // the short one.
    field->setText(text);
    field->setGeometry(kFieldLeft, top, kFieldWidth, kFieldHeight);
    return field;
}

ImageButton *addButton(QWidget *page, const char *name, int left, int top, int width, const QString &hint)
{
    auto *button = new ImageButton(page);
    button->setObjectName(QLatin1String(name));
    button->setupButton(page, left, top, width, 20, QLatin1String(name));
    button->setToolTip(hint);
    return button;
}
} // namespace

// The settings, and inEffect when given, are kept by reference or pointer, so they must outlive
// the window. inEffect may be null; then no restart note is shown.
SettingsWindow::SettingsWindow(Workspace &workspace, SettingsFile &settings, Dialogs &dialogs, DocumentReports &reports,
                               Spelling &spelling, QWidget *owner, const SettingsFile *inEffect)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      m_workspace(workspace),
      m_settings(settings),
      m_dialogs(dialogs),
      m_reports(reports),
      m_spelling(spelling),
      m_inEffect(inEffect)
{
    // Closing destroys the window, so it has to live on the heap, and whoever keeps a pointer to
    // it must let go on closed().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tx(Txt::settings_caption));
    if (owner) {
        setWindowIcon(owner->windowIcon());
        move(owner->x(), owner->y() + kBelowOwnerTop);
    }
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kWidth, kHeight);
    // The font dialog's first proposal is the window's own font, so this has to follow setFont.
    m_dialogFont = FontChoice{font()};

    m_c.tabs = new QTabWidget(this);
    m_c.tabs->setGeometry(1, 1, kWidth - 2, kHeight - 2);
    buildGeneral(addPage(tx(Txt::settings_tab_general), m_c.saveGeneral));
    buildLook(addPage(tx(Txt::settings_tab_look), m_c.saveLook));
    // The holder of the pages is read by the caption of the page it shows.
    if (auto *pages = m_c.tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto namePages = [this, pages](int index) { pages->setAccessibleName(m_c.tabs->tabText(index)); };
        connect(m_c.tabs, &QTabWidget::currentChanged, pages, namePages);
        // The first page became current while the tabs were filled, before the connection existed,
        // so its name is set by hand here.
        namePages(m_c.tabs->currentIndex());
    }
    // The save button is made first, to lie over the page's picture; Tab reaches it last.
    setTabOrder(m_c.language, m_c.saveGeneral);
    setTabOrder(m_c.scale, m_c.saveLook);

    // Connected after the boxes got their stored states; otherwise setting them up would already
    // run onBoxToggled, which reads all five boxes and the scale field and would meet controls not
    // yet made.
    for (QCheckBox *box : {m_c.saveWin, m_c.keepList, m_c.grouping, m_c.scaling, m_c.spellCheck})
        connect(box, &QCheckBox::toggled, this, &SettingsWindow::onBoxToggled);
    // activated comes from a choice by the user, not from setCurrentIndex, so filling the list
    // does not write to the settings.
    connect(m_c.language, &QComboBox::activated, this, &SettingsWindow::onLanguageChosen);
    connect(m_c.fontTarget, &QComboBox::currentIndexChanged, this, &SettingsWindow::showTargetFont);
    for (ImageButton *save : {m_c.saveGeneral, m_c.saveLook})
        connect(save, &ImageButton::released, this, &SettingsWindow::saveSettings);
    connect(m_c.choosePdf, &ImageButton::released, this, &SettingsWindow::choosePdfProgram);
    connect(m_c.chooseFont, &ImageButton::released, this, &SettingsWindow::chooseFont);
    connect(m_c.resetFont, &ImageButton::released, this, &SettingsWindow::resetFont);
}

SettingsWindow::~SettingsWindow() = default;

// Makes a page with its background and save button and hands the button back through saveButton.
// The page gets its parent from addTab, so the tabs own it.
QWidget *SettingsWindow::addPage(const QString &caption, ImageButton *&saveButton)
{
    auto *page = new QWidget;
    m_c.tabs->addTab(page, caption);
    // Made first, so that it lies under the controls; stretched with the page.
    auto *background = new QLabel(page);
    background->setObjectName(QStringLiteral("background"));
    background->setPixmap(loadTablePicture(QStringLiteral("BGR_SET")));
    background->setScaledContents(true);
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The top of 0 is provisional: eventFilter sets the real place when the page is resized.
    saveButton = addButton(page, "SAVE_SET", 5, 0, 30, tx(Txt::hint_save_set));
    // Installed after the background and the button exist, so the first resize that reaches the
    // filter finds both.
    page->installEventFilter(this);
    return page;
}

bool SettingsWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The picture fills the page and the save button keeps 55 pixels above its bottom edge.
    if (event->type() == QEvent::Resize) {
        // The cast holds because the filter is installed on the pages alone, which are plain
        // QWidgets.
        auto *page = static_cast<QWidget *>(watched);
        if (auto *background = page->findChild<QLabel *>(QStringLiteral("background"), Qt::FindDirectChildrenOnly))
            background->setGeometry(page->rect());
        // Page 0 is the general page because the constructor adds it first; changing the order of
        // the pages would move the wrong button. On a page 250 high the button lands at 195.
        ImageButton *save = page == m_c.tabs->widget(0) ? m_c.saveGeneral : m_c.saveLook;
        if (save)
            save->move(5, page->height() - 55);
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::buildGeneral(QWidget *page)
{
    const SettingsFile &s = m_settings;
    addSection(page, tx(Txt::settings_tab_data), true);
    m_c.saveWin = addBox(page, tx(Txt::settings_save_win), kLabelLeft, 24, s.save_win);
    m_c.keepList = addBox(page, tx(Txt::settings_yes_spis), kLabelLeft, 42, s.yes_spis);
    m_c.grouping = addBox(page, tx(Txt::settings_yes_group), kLabelLeft + 16, 60, s.yes_group);
    // Grouping applies to a kept list, so its box follows the list box here and again in
    // onBoxToggled.
    m_c.grouping->setEnabled(s.yes_spis);
    m_c.spellCheck = addBox(page, tx(Txt::settings_spell_check), kSpellLeft, 24, s.yes_spell);
    m_c.dictionaries = addLabel(page, QString(), kSpellLeft + 16, 44);
    // Fills the empty label made just above, so the label has to exist by now.
    showDictionaries();
    addRule(page, 4, 82, kWidth - 14);

    QLabel *dataLabel = addLabel(page, tx(Txt::settings_db_path), kLabelLeft, 91);
    m_c.dataFolder = addField(page, 88, s.path_data);
    nameByLabel(dataLabel, m_c.dataFolder);
    m_c.dataFolder->setToolTip(tx(Txt::settings_data_folder));
    QLabel *pdfLabel = addLabel(page, tx(Txt::settings_pdf_path), kLabelLeft, 117);
    m_c.pdfProgram = addField(page, 114, s.path_pdf);
    nameByLabel(pdfLabel, m_c.pdfProgram);
    m_c.choosePdf = addButton(page, "BUTT", kFieldLeft + kFieldWidth + 4, 114, 30, tx(Txt::hint_butt_pdf));
    QLabel *descriptionLabel = addLabel(page, tx(Txt::settings_pdf_name), kLabelLeft, 143);
    // The name is shown in a converted form; fields() converts it back with storedDescriptionName.
    // The two calls have to stay a pair, or a save without edits could change the stored name.
    m_c.descriptionFile = addField(page, 140, shownDescriptionName(s.name_pdf));
    nameByLabel(descriptionLabel, m_c.descriptionFile);
    QLabel *languageLabel = addLabel(page, tx(Txt::settings_lang_file), kLabelLeft, 170);
    m_c.language = new QComboBox(page);
    nameByLabel(languageLabel, m_c.language);
    m_c.language->setGeometry(kFieldLeft, 165, 170, 25);
    fillLanguages();
}

void SettingsWindow::buildLook(QWidget *page)
{
    const SettingsFile &s = m_settings;
    addSection(page, tx(Txt::settings_tab_font), false);
    QLabel *targetLabel = addLabel(page, tx(Txt::settings_font_form), kLabelLeft, 31);
    m_c.fontTarget = new QComboBox(page);
    nameByLabel(targetLabel, m_c.fontTarget);
    m_c.fontTarget->addItems({tx(Txt::settings_font_list), tx(Txt::settings_font_plain), tx(Txt::settings_font_rich)});
    // A combo box selects its first row when rows are added. Going back to -1 opens the page with
    // no font target, and the description stays empty until one is picked.
    m_c.fontTarget->setCurrentIndex(-1);
    m_c.fontTarget->setGeometry(60, 28, 130, 22);
    m_c.chooseFont = addButton(page, "FONT", 200, 29, 30, tx(Txt::hint_font_set));
    m_c.resetFont = addButton(page, "RESET", 234, 29, 15, tx(Txt::hint_font_reset));
    m_c.fontDescription = addLabel(page, QString(), kLabelLeft, 60);
    m_c.fontColor = addLabel(page, QString(), kLabelLeft, 60);
    addRule(page, 4, 82, kWidth - 14);

    m_c.scaling = addBox(page, tx(Txt::settings_scale_on), kLabelLeft, 92, s.yes_mash);
    QLabel *scaleLabel = addLabel(page, tx(Txt::settings_scale), kLabelLeft, 119);
    m_c.scale = new QSpinBox(page);
    // A negative percentage means nothing to the file, which keeps 0 to 255. A stored value above
    // what the field offers is shown and saved as it is, not cut to the field's top.
    m_c.scale->setRange(0, qMax(kScaleMax, int(s.edit_up)));
    m_c.scale->setSingleStep(1);
    // Set after the range, because a spin box starts with a top of 99 and would cut a stored 100.
    // A stored 150 widens the range to 150 and is kept; a stored -5 shows as 0.
    m_c.scale->setValue(int(s.edit_up));
    m_c.scale->setGeometry(scaleLabel->x() + scaleLabel->width() + 4, 116, 27 + 18, 20);
    m_c.scale->setEnabled(s.yes_mash);
    nameByLabel(scaleLabel, m_c.scale);
}

// Row 0 is the built-in language and carries no file name; the rows after it carry theirs as item
// data, which onLanguageChosen stores.
void SettingsWindow::fillLanguages()
{
    const QString chosen = m_settings.name_lang;
    QStringList names = languageFileNames();
    // A stored name whose file is gone is still shown: it is what the file says.
    if (!chosen.isEmpty() && !names.contains(chosen))
        names << chosen;
    m_c.language->addItem(tx(Txt::settings_lang_builtin));
    // A language by its name, the file name without ".lang"; the file name is what is stored.
    for (const QString &name : names)
        m_c.language->addItem(languageDisplayName(name), name);
    // The built-in row shifts the files by one: the second name has index 1 and sits in row 2. The
    // chosen name is in the list by now, added above if its file was not found.
    m_c.language->setCurrentIndex(chosen.isEmpty() ? 0 : int(names.indexOf(chosen)) + 1);
}

// Collects what is typed at this moment without touching the settings. The order of the values
// must match the members of SettingsWindowFields.
SettingsWindowFields SettingsWindow::fields() const
{
    return {m_c.scale->cleanText(), m_c.dataFolder->text(), m_c.pdfProgram->text(),
            storedDescriptionName(m_c.descriptionFile->text())};
}

// One slot serves the five boxes: whichever was toggled, it copies their states again, so it does
// not need to know the sender.
void SettingsWindow::onBoxToggled()
{
    SettingsFile &s = m_settings;
    s.save_win = m_c.saveWin->isChecked();
    s.yes_spis = m_c.keepList->isChecked();
    m_c.grouping->setEnabled(s.yes_spis);
    // With the list off, the stored grouping choice is left alone. Grouping ticked, list unticked
    // and ticked again ends with grouping still on.
    if (s.yes_spis)
        s.yes_group = m_c.grouping->isChecked();
    s.yes_mash = m_c.scaling->isChecked();
    m_c.scale->setEnabled(s.yes_mash);
    s.yes_spell = m_c.spellCheck->isChecked();
    // Spell checking is switched at once, without waiting for a save; this call runs for a toggle
    // of the other boxes too, with the state unchanged.
    m_spelling.setEnabled(s.yes_spell);
}

void SettingsWindow::showDictionaries()
{
    Spelling &spelling = m_spelling;
    QStringList names;
    QStringList files;
    for (const SpellDictionary &d : spelling.dictionaries()) {
        names << d.name;
        files << d.wordFile;
    }
    // The label carries the names, or says there are none; the tooltip lists the word files one to
    // a line and ends with the folders, so it has text even when no dictionary was found.
    m_c.dictionaries->setText(names.isEmpty() ? tx(Txt::settings_spell_none)
                                              : tx(Txt::settings_spell_found).arg(names.join(QStringLiteral(", "))));
    m_c.dictionaries->adjustSize();
    // Where they are, or where they were looked for: what a user of another system needs to know.
    files << tx(Txt::settings_spell_folders).arg(spelling.dictionaryFolders().join(QStringLiteral(", ")));
    m_c.dictionaries->setToolTip(files.join(QLatin1Char('\n')));
}

void SettingsWindow::onLanguageChosen(int index)
{
    // Read at the next start, before any window is built.
    m_settings.name_lang = index <= 0 ? QString() : m_c.language->itemData(index).toString();
}

// The typed fields are passed beside the record rather than copied into it first, so a failed
// write leaves the record without them.
void SettingsWindow::saveSettings()
{
    SettingsFile &s = m_settings;
    const SettingsWindowFields typed = fields();
    // A zero code means the file was written. On any other the error is shown and the rest is
    // skipped: saved() is not sent and the window keeps what was typed.
    if (const FileError::Code code = saveSettingsFile(s, settingsFilePath(), &typed)) {
        m_reports.showFileError(code, settingsFilePath());
        return;
    }
    // The program goes by what was saved from now on, so that a later save with the window
    // closed, such as the one on leaving, does not put the fields' old values back.
    for (const QString &line : buildSettingsLines(s, &typed))
        parseSettingsLine(s, line);
    // The owner takes up at once what it can, and counts it as in effect.
    emit saved();
    sayWhatWaitsForRestart();
}

// Compares the record with the settings in effect and shows one message for the differences found
// here. It runs after saved(), when the owner has had its chance to take changes up, so those do
// not appear.
void SettingsWindow::sayWhatWaitsForRestart()
{
    if (!m_inEffect)
        return;
    const SettingsFile &now = m_settings;
    const SettingsFile &then = *m_inEffect;
    QStringList waiting;
    if (now.yes_spis != then.yes_spis)
        waiting << tx(Txt::settings_yes_spis);
    // Grouping is named when the list is kept both before and after. If the list itself was
    // switched, its own entry already covers the change.
    if (now.yes_spis && then.yes_spis && now.yes_group != then.yes_group)
        waiting << tx(Txt::settings_yes_group);
    // Switching scaling names the switch alone. The percentage is named when scaling was and stays
    // on: 50 to 70 is reported then, but not with scaling off. Its label loses a closing hyphen to
    // fit into the list.
    if (now.yes_mash != then.yes_mash)
        waiting << tx(Txt::settings_scale_on);
    else if (now.yes_mash && now.edit_up != then.edit_up)
        waiting << tx(Txt::settings_scale).trimmed().remove(QRegularExpression(QStringLiteral("\\s*-$")));
    if (now.name_lang != then.name_lang)
        waiting << tx(Txt::settings_lang_file);
    if (!waiting.isEmpty())
        m_dialogs.information(tx(Txt::settings_after_restart) + waiting.join(QStringLiteral(", ")));
}

void SettingsWindow::choosePdfProgram()
{
    // Programs carry no extension here, so every file is offered.
    const QString current = m_c.pdfProgram->text();
    // The dialog opens in the folder of the program now entered, or without a given folder when
    // the field is empty.
    const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = m_dialogs.openFile(
        tx(Txt::settings_pdf_dialog_title), tx(Txt::settings_all_files) + QStringLiteral("|*"), start, QString());
    // An empty answer means nothing was chosen and the field stays. A choice changes just the
    // field; the record follows on save.
    if (!chosen.isEmpty())
        m_c.pdfProgram->setText(QFileInfo(chosen).absoluteFilePath());
}

// The row number is cast straight to the enum, so the rows added in buildLook must keep the order
// of its values.
SettingsWindow::FontTarget SettingsWindow::target() const { return FontTarget(m_c.fontTarget->currentIndex()); }

// Returns the slot in the settings itself, so assigning to it or resetting it changes the record.
// None falls through to the formatted font, so callers have to rule it out first, as the three
// here do.
std::optional<FontSpec> &SettingsWindow::targetFont(FontTarget which)
{
    SettingsFile &s = m_settings;
    switch (which) {
    case FontTarget::Tree:
        return s.yes_font_tree;
    case FontTarget::PlainText:
        return s.yes_font_simple;
    case FontTarget::FormattedText:
    case FontTarget::None:
        break;
    }
    return s.yes_font_format;
}

void SettingsWindow::chooseFont()
{
    const FontTarget which = target();
    if (which == FontTarget::None)
        return;
    std::optional<FontSpec> &stored = targetFont(which);
    // The dialog opens with the target's stored font. Without one it proposes the font last used
    // in the dialog, so the same choice is quickly given to a second target.
    if (stored)
        m_dialogFont = FontChoice{toQFont(*stored), fontColor(*stored)};
    const std::optional<FontChoice> chosen = m_dialogs.font(m_dialogFont);
    if (!chosen)
        return;
    m_dialogFont = *chosen;
    // This writes through the reference into the record, while the file waits for the save button.
    stored = fromQFont(chosen->font, chosen->color);
    // The tree shows it at once; editors take theirs when they are next built.
    if (which == FontTarget::Tree)
        m_workspace.applyTreeFont();
    showTargetFont();
}

void SettingsWindow::resetFont()
{
    // Shown before the checks, so the default text appears even with no target picked or no font
    // stored.
    showFontDescription(tx(Txt::settings_font_default), nullptr);
    const FontTarget which = target();
    if (which == FontTarget::None)
        return;
    std::optional<FontSpec> &stored = targetFont(which);
    // With no stored font there is nothing to undo, and the tree and the open editors are left
    // untouched.
    if (!stored)
        return;
    stored.reset();
    switch (which) {
    case FontTarget::Tree:
        m_workspace.applyTreeFont();
        break;
    case FontTarget::PlainText:
        // The viewer pointer may be null; then clearing the stored value is enough. An open editor
        // has its font cleared right away, unlike in chooseFont, where it keeps the old one until
        // rebuilt.
        if (QWidget *editor = m_workspace.plainViewer())
            NodeViewerFactory::clearFont(editor);
        break;
    case FontTarget::FormattedText:
        if (QWidget *editor = m_workspace.richViewer())
            NodeViewerFactory::clearFont(editor);
        break;
    case FontTarget::None:
        break;
    }
}

void SettingsWindow::showTargetFont()
{
    const FontTarget which = target();
    // There are two ways to have no font: a null pointer for no target, and an empty optional for
    // a target without its own font. Both lead to the default text.
    const std::optional<FontSpec> *font = which == FontTarget::None ? nullptr : &targetFont(which);
    if (!font || !*font) {
        showFontDescription(tx(Txt::settings_font_default), nullptr);
        return;
    }
    const QColor color = fontColor(**font);
    showFontDescription((*font)->face + QLatin1Char(' ') + QString::number((*font)->size), &color);
}

// Shows the description and, when a colour is given, the colour word painted in it. A null colour
// empties that word, so the palette left from an earlier font does not show.
void SettingsWindow::showFontDescription(const QString &text, const QColor *color)
{
    m_c.fontDescription->setText(text);
    m_c.fontDescription->adjustSize();
    m_c.fontColor->setText(color ? tx(Txt::settings_font_color) : QString());
    if (color) {
        QPalette pal = m_c.fontColor->palette();
        pal.setColor(QPalette::WindowText, *color);
        m_c.fontColor->setPalette(pal);
    }
    m_c.fontColor->adjustSize();
    // Placed from the description's new width, so it must follow adjustSize: a description at 12
    // and 80 wide puts the word at 95.
    m_c.fontColor->move(m_c.fontDescription->x() + m_c.fontDescription->width() + 3, m_c.fontDescription->y());
}

void SettingsWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Sent while the window still exists, since deletion on close comes after this handler;
    // receivers can still read from it here, but not later.
    emit closed();
}
