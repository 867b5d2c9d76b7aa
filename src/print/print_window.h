#pragma once

#include "platform/printer_service.h"

#include <QWidget>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class Workspace;

// The print options window: printer, paper size, copies and orientation, and "Старт", which
// prints the node on screen. Closing only hides it; the owner keeps it for the next PRINT.
class PrintWindow : public QWidget {
    Q_OBJECT
public:
    // A plain text goes to the print service in blocks of this many bytes.
    static constexpr int kBlockSize = 256;

    PrintWindow(Workspace &workspace, PrinterService &printers, QWidget *owner);

    // "Старт": the choices are read in their order, each refusal shown, then the shown node's
    // text is printed. Pictures are not printed.
    void startPrint();

    QComboBox *printerChoice() const { return m_printer; }
    QComboBox *paperChoice() const { return m_paper; }
    QLineEdit *copiesField() const { return m_copies; }
    QRadioButton *portraitChoice() const { return m_portrait; }
    QRadioButton *landscapeChoice() const { return m_landscape; }
    QPushButton *startButton() const { return m_start; }
    // The line that says why there is nothing to print on; hidden when there is.
    QLabel *serviceLine() const { return m_serviceLine; }

private:
    QLabel *addLabel(const QString &text, int left, int top);
    void fillChoices();
    std::optional<PrintJobSettings> chosenSettings();
    void printPlainText(const PrintJobSettings &settings, const QPlainTextEdit &viewer);
    void printFormattedText(const PrintJobSettings &settings, const QTextEdit &viewer);
    QString jobTitle() const;
    void showRefusal(const QString &why);
    // Why the print service failed the last call.
    void showServiceFailure();

    Workspace &m_workspace;
    PrinterService &m_printers;
    // The sizes of the printer that was current when the window was made, in the paper
    // choice's order.
    std::vector<PaperSize> m_paperSizes;
    QLabel *m_serviceLine = nullptr;
    QComboBox *m_printer = nullptr;
    QComboBox *m_paper = nullptr;
    QLineEdit *m_copies = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QPushButton *m_start = nullptr;
};
