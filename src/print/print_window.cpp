#include "print/print_window.h"

#include "model/file_error_text.h"
#include "model/tree_node.h"
#include "platform/dialogs.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 230;
constexpr int kBoxHeight = 25;
constexpr int kCopiesWidth = 30;
constexpr int kStartMinWidth = 75;
// The print service lays plain text out itself, for any printer.
const QString kPlainTextFormat = QStringLiteral("text/plain;charset=utf-8");
// What Qt's print support sends.
const QString kPdfFormat = QStringLiteral("application/pdf");

int bottomOf(const QWidget *w) { return w->y() + w->height(); }
} // namespace

PrintWindow::PrintWindow(Workspace &workspace, PrinterService &printers, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_workspace(workspace), m_printers(printers)
{
    setWindowTitle(tx(Txt::print_caption));
    if (owner) {
        setWindowIcon(owner->windowIcon());
        move(owner->frameGeometry().topLeft() + QPoint(0, 40));
    }
    setFixedSize(kWidth, kHeight);

    m_serviceLine = new QLabel(this);
    m_serviceLine->setGeometry(5, 5, kWidth - 10, fontMetrics().height());
    m_serviceLine->hide();

    // Each box stands 2 pixels right of its label; both choice boxes end 9 pixels short of the edge.
    auto placeBox = [](QWidget *box, const QLabel *label, int width) {
        box->setGeometry(label->x() + label->width() + 2, label->y(), width, kBoxHeight);
    };
    QLabel *printerLabel = addLabel(tx(Txt::print_printer), 5, 30);
    m_printer = new QComboBox(this);
    placeBox(m_printer, printerLabel, kWidth - printerLabel->width() - 16);

    QLabel *paperLabel = addLabel(tx(Txt::print_paper), 5, bottomOf(printerLabel) + 11);
    m_paper = new QComboBox(this);
    placeBox(m_paper, paperLabel, kWidth - paperLabel->width() - 16);

    QLabel *copiesLabel = addLabel(tx(Txt::print_copies), 5, bottomOf(paperLabel) + 11);
    m_copies = new QLineEdit(QStringLiteral("1"), this);
    placeBox(m_copies, copiesLabel, kCopiesWidth);

    QLabel *orientationLabel = addLabel(tx(Txt::print_orientation), 5, bottomOf(m_copies) + 9);
    m_portrait = new QRadioButton(tx(Txt::print_portrait), this);
    m_portrait->adjustSize();
    m_portrait->move(5, bottomOf(orientationLabel) + 5);
    m_portrait->setChecked(true);
    m_landscape = new QRadioButton(tx(Txt::print_landscape), this);
    m_landscape->adjustSize();
    m_landscape->move(5, m_portrait->y() + 19);

    m_start = new QPushButton(tx(Txt::print_start), this);
    m_start->setGeometry(15, bottomOf(m_landscape) + 18, qMax(kStartMinWidth, m_start->sizeHint().width()), kBoxHeight);
    connect(m_start, &QPushButton::clicked, this, &PrintWindow::startPrint);

    fillChoices();
    show();
}

QLabel *PrintWindow::addLabel(const QString &text, int left, int top)
{
    auto *label = new QLabel(text, this);
    label->setGeometry(left, top, fontMetrics().horizontalAdvance(text) + 5, fontMetrics().height());
    return label;
}

void PrintWindow::fillChoices()
{
    // The one quick question first: without a service every other one would wait for it.
    if (!m_printers.available()) {
        m_serviceLine->setText(tx(Txt::print_no_service));
        m_serviceLine->show();
        return;
    }
    const QStringList names = m_printers.printerNames();
    if (names.isEmpty()) {
        m_serviceLine->setText(tx(Txt::print_no_printers));
        m_serviceLine->show();
        return;
    }
    m_printer->addItems(names);
    const int current = qMax(0, names.indexOf(m_printers.defaultPrinter()));
    m_printer->setCurrentIndex(current);

    // Filled once, for the printer current now; choosing another printer keeps the list.
    m_paperSizes = m_printers.paperSizes(names.at(current));
    const QString defaultPaper = m_printers.defaultPaper(names.at(current));
    int paper = 0;
    for (std::size_t i = 0; i < m_paperSizes.size(); ++i) {
        m_paper->addItem(m_paperSizes[i].name);
        if (m_paperSizes[i].media == defaultPaper)
            paper = int(i);
    }
    m_paper->setCurrentIndex(m_paperSizes.empty() ? -1 : paper);
}

std::optional<PrintJobSettings> PrintWindow::chosenSettings()
{
    Dialogs &dialogs = m_workspace.dialogs();
    PrintJobSettings settings;
    if (m_printer->currentIndex() < 0) {
        dialogs.message(tx(Txt::print_no_printer_chosen));
        return std::nullopt;
    }
    settings.printer = m_printer->currentText();
    const int paper = m_paper->currentIndex();
    if (paper < 0 || paper >= int(m_paperSizes.size())) {
        dialogs.message(tx(Txt::print_no_paper_chosen));
        return std::nullopt;
    }
    settings.paper = m_paperSizes[std::size_t(paper)];
    bool whole = false;
    settings.copies = m_copies->text().toInt(&whole, 10);
    if (!whole) {
        dialogs.message(tx(Txt::print_copies_not_number).arg(m_copies->text()));
        return std::nullopt;
    }
    settings.orientation = m_portrait->isChecked() ? PageOrientation::Portrait : PageOrientation::Landscape;
    return settings;
}

void PrintWindow::startPrint()
{
    const std::optional<PrintJobSettings> settings = chosenSettings();
    if (!settings)
        return;
    QWidget *shown = m_workspace.shownViewer();
    switch (Workspace::kindOf(shown)) {
    case DataKind::PlainText:
        printPlainText(*settings, *qobject_cast<QPlainTextEdit *>(shown));
        break;
    case DataKind::FormattedText:
        printFormattedText(*settings, *qobject_cast<QTextEdit *>(shown));
        break;
    case DataKind::Images:
        m_workspace.dialogs().message(tx(Txt::print_pictures_not_printed));
        break;
    case DataKind::None:
        break;
    }
}

void PrintWindow::printPlainText(const PrintJobSettings &settings, const QPlainTextEdit &viewer)
{
    const QByteArray bytes = viewer.toPlainText().toUtf8();
    if (!m_printers.beginJob(settings, jobTitle(), kPlainTextFormat)) {
        showServiceFailure();
        return;
    }
    for (qsizetype at = 0; at < bytes.size(); at += kBlockSize) {
        if (!m_printers.writeBlock(bytes.mid(at, kBlockSize))) {
            showServiceFailure();
            return;
        }
    }
    if (!m_printers.endJob())
        showServiceFailure();
}

void PrintWindow::printFormattedText(const PrintJobSettings &settings, const QTextEdit &viewer)
{
    // Qt's print support does not say when the service refuses the job; the service is asked first.
    if (!m_printers.checkJob(settings, kPdfFormat)) {
        showServiceFailure();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(settings.printer);
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) {
        showRefusal(settings.printer);
        return;
    }
    printer.setPageSize(QPageSize(settings.paper.millimetres, QPageSize::Millimeter, settings.paper.name,
                                  QPageSize::FuzzyMatch));
    printer.setPageOrientation(settings.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
    printer.setCopyCount(settings.copies);
    printer.setDocName(jobTitle());
    viewer.document()->print(&printer);
    if (printer.printerState() == QPrinter::Error)
        showRefusal(settings.printer);
}

QString PrintWindow::jobTitle() const
{
    const TreeNode *node = m_workspace.selectedNode();
    return node ? node->caption() : tx(Txt::print_caption);
}

void PrintWindow::showRefusal(const QString &why)
{
    m_workspace.dialogs().message(tx(Txt::print_refused) + why);
}

void PrintWindow::showServiceFailure()
{
    // The service's own words when it answered; a connection that failed is said in ours, since
    // the C library's words may be in another language, or mean nothing to the user.
    if (const int err = m_printers.errorNumber())
        m_workspace.dialogs().message(tx(Txt::print_connection_lost).arg(systemErrorText(err)));
    else
        showRefusal(m_printers.errorText());
}
