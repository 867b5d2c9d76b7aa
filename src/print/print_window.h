#pragma once

#include "platform/printer_service.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrintPreviewDialog;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTextDocument;
class Workspace;

// The print options window: printer, paper size, copies and orientation; "Старт", which prints
// the node on screen, and "Просмотр", which shows its pages first. Closing only hides it; the
// owner keeps it for the next PRINT.
class PrintWindow : public QWidget {
    Q_OBJECT
public:
    // A plain text goes to a raw queue in blocks of this many bytes.
    static constexpr int kBlockSize = 256;

    PrintWindow(Workspace &workspace, Dialogs &dialogs, PrinterService &printers, QWidget *owner);
    ~PrintWindow() override;

    // "Старт": the choices are read in their order, each refusal shown, then the shown node's
    // text is printed. Pictures are not printed.
    void startPrint();
    // "Просмотр": the pages "Старт" would print, in Qt's preview window, from which they can be
    // printed too.
    void showPreview();

    // A plain text laid out as a formatted one is: in the viewer's font, and in its colour where
    // that reads on white paper, black otherwise.
    static std::unique_ptr<QTextDocument> plainTextDocument(const QPlainTextEdit &viewer);

    QComboBox *printerChoice() const { return m_printer; }
    QComboBox *paperChoice() const { return m_paper; }
    QLineEdit *copiesField() const { return m_copies; }
    QRadioButton *portraitChoice() const { return m_portrait; }
    QRadioButton *landscapeChoice() const { return m_landscape; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *previewButton() const { return m_previewButton; }
    // The line that says why there is nothing to print on; hidden when there is.
    QLabel *serviceLine() const { return m_serviceLine; }
    // The preview window while it is open.
    QPrintPreviewDialog *previewWindow() const;

private:
    QLabel *addLabel(const QString &text, int left, int top);
    void fillChoices();
    // The paper sizes and the kind of queue of the printer chosen.
    void takePrinter(int index);
    std::optional<PrintJobSettings> chosenSettings();
    // The printer of Qt's print support set to the choices; false, with the refusal shown, when
    // Qt's print support does not know the printer.
    bool setUp(QPrinter &printer, const PrintJobSettings &settings);
    bool printRaw(const PrintJobSettings &settings, const QPlainTextEdit &viewer);
    bool printDocument(const PrintJobSettings &settings, const QTextDocument &document);
    // A job that waits in a stopped printer's queue is said.
    void sayIfStopped(const QString &printer);
    QString jobTitle() const;
    void showRefusal(const QString &why);
    // Why the print service failed the last call.
    void showServiceFailure();

    Workspace &m_workspace;
    Dialogs &m_dialogs;
    PrinterService &m_printers;
    // The sizes of the printer chosen, in the paper choice's order; none for a printer that
    // names none, such as a raw queue, which then prints on what it has.
    std::vector<PaperSize> m_paperSizes;
    // The chosen printer hands a plain text to the printer as it is.
    bool m_rawQueue = false;
    QLabel *m_serviceLine = nullptr;
    QComboBox *m_printer = nullptr;
    QComboBox *m_paper = nullptr;
    QLineEdit *m_copies = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPointer<QPrintPreviewDialog> m_previewWindow;
    std::unique_ptr<QPrinter> m_previewPrinter;
};
