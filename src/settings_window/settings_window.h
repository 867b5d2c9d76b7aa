#pragma once

#include "formats/settings_file.h"
#include "platform/dialogs.h"

#include <QWidget>

class Dialogs;
class DocumentReports;
class ImageButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class Spelling;
class Workspace;
struct FontSpec;
struct SettingsFile;

// The settings window. Its check boxes, the language box and the fonts change the settings at
// once; the typed fields reach the settings file only when it is saved while the window is open,
// and are forgotten when it closes. Settings that shape the main window take effect at the next
// start; the tree font at once, the editor fonts with the next editor.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // The entries of the font target box, in its order.
    enum class FontTarget { None = -1, Tree, PlainText, FormattedText };

    struct Controls {
        QTabWidget *tabs = nullptr;
        QCheckBox *saveWin = nullptr;
        QCheckBox *keepList = nullptr;
        QCheckBox *grouping = nullptr;
        QLineEdit *dataFolder = nullptr;
        QLineEdit *pdfProgram = nullptr;
        QLineEdit *descriptionFile = nullptr;
        QComboBox *language = nullptr;
        QComboBox *fontTarget = nullptr;
        QLabel *fontDescription = nullptr;
        QLabel *fontColor = nullptr;
        QCheckBox *scaling = nullptr;
        QSpinBox *scale = nullptr;
        QCheckBox *spellCheck = nullptr;
        QLabel *dictionaries = nullptr;
        ImageButton *saveGeneral = nullptr;
        ImageButton *saveLook = nullptr;
        ImageButton *choosePdf = nullptr;
        ImageButton *chooseFont = nullptr;
        ImageButton *resetFont = nullptr;
    };

    // Placed at the owner's left edge, 40 pixels below its top edge. inEffect, when given, is
    // what the running program goes by, kept by the owner: a save that changes what it takes up
    // only at its next start says so.
    SettingsWindow(Workspace &workspace, SettingsFile &settings, Dialogs &dialogs, DocumentReports &reports,
                   Spelling &spelling, QWidget *owner, const SettingsFile *inEffect = nullptr);
    ~SettingsWindow() override;

    const Controls &controls() const { return m_c; }
    // What the settings writer takes from the window while it is open.
    SettingsWindowFields fields() const;

    // The commands of the window's image buttons.
    void saveSettings();
    void choosePdfProgram();
    void chooseFont();
    void resetFont();

signals:
    // The window was closed; it is deleted soon after.
    void closed();
    // The settings file was written from the window.
    void saved();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sayWhatWaitsForRestart();
    QWidget *addPage(const QString &caption, ImageButton *&saveButton);
    void buildGeneral(QWidget *page);
    void buildLook(QWidget *page);
    void fillLanguages();
    void showDictionaries();
    void onBoxToggled();
    void onLanguageChosen(int index);
    FontTarget target() const;
    std::optional<FontSpec> &targetFont(FontTarget target);
    void showTargetFont();
    void showFontDescription(const QString &text, const QColor *color);

    Workspace &m_workspace;
    SettingsFile &m_settings;
    Dialogs &m_dialogs;
    DocumentReports &m_reports;
    Spelling &m_spelling;
    const SettingsFile *m_inEffect = nullptr;
    Controls m_c;
    // The font dialog's font, kept from one FONT to the next.
    FontChoice m_dialogFont;
};
