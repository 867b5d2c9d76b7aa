/*
 * Shows a fixed-size window of print choices and prints the viewer on screen, either as raw UTF-8
 * text through PrinterService or as a laid-out document through QPrinter. takePrinter keeps the
 * paper list and the raw flag in step with the chosen printer, and chosenSettings turns the fields
 * into settings when printing or a preview is asked for. startPrint and showPreview both begin
 * there and then branch on the kind of viewer. A failing step shows its own message and returns
 * false, so callers stop without adding another.
 */
#include "print/print_window.h"

#include "controls/label_name.h"
#include "controls/readable_color.h"
#include "controls/window_place.h"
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
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 230;
constexpr int kBoxHeight = 25;
constexpr int kCopiesWidth = 30;
constexpr int kButtonMinWidth = 75;
constexpr int kButtonGap = 10;
// What a raw queue gets of a plain text: its bytes, for the printer to lay out.
const QString kPlainTextFormat = QStringLiteral("text/plain;charset=utf-8");
// What Qt's print support sends.
const QString kPdfFormat = QStringLiteral("application/pdf");

// The first row below the widget, one more than QRect::bottom() would give.
int bottomOf(const QWidget *w) { return w->y() + w->height(); }
} // namespace

PrintWindow::PrintWindow(Workspace &workspace, Dialogs &dialogs, PrinterService &printers, QWidget *owner)
    : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_workspace(workspace),
      m_dialogs(dialogs),
      m_printers(printers)
{
    setWindowTitle(tx(Txt::print_caption));
    if (owner) {
        setWindowIcon(owner->windowIcon());
        WindowPlace::settle(*this, *owner, QStringLiteral("print"));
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
    // The 16 is the label's left edge of 5, the gap of 2 and the 9 left free at the right. A label
    // 60 wide gives a box 324 wide that starts at 67 and ends at 391 of 400.
    placeBox(m_printer, printerLabel, kWidth - printerLabel->width() - 16);
    nameByLabel(printerLabel, m_printer);

    QLabel *paperLabel = addLabel(tx(Txt::print_paper), 5, bottomOf(printerLabel) + 11);
    m_paper = new QComboBox(this);
    placeBox(m_paper, paperLabel, kWidth - paperLabel->width() - 16);
    nameByLabel(paperLabel, m_paper);

    QLabel *copiesLabel = addLabel(tx(Txt::print_copies), 5, bottomOf(paperLabel) + 11);
    m_copies = new QLineEdit(QStringLiteral("1"), this);
    placeBox(m_copies, copiesLabel, kCopiesWidth);
    nameByLabel(copiesLabel, m_copies);

    QLabel *orientationLabel = addLabel(tx(Txt::print_orientation), 5, bottomOf(m_copies) + 9);
    // Radio buttons with the same parent exclude each other, so checking one clears the other and
    // chosenSettings needs to look at portrait alone.
    m_portrait = new QRadioButton(tx(Txt::print_portrait), this);
    m_portrait->adjustSize();
    m_portrait->move(5, bottomOf(orientationLabel) + 5);
    m_portrait->setChecked(true);
    m_landscape = new QRadioButton(tx(Txt::print_landscape), this);
    m_landscape->adjustSize();
    m_landscape->move(5, m_portrait->y() + 19);

    m_start = new QPushButton(tx(Txt::print_start), this);
    // A caption too long for 75 pixels widens its button; the preview button is placed from the
    // resulting width, so the two don't overlap.
    m_start->setGeometry(15, bottomOf(m_landscape) + 18, qMax(kButtonMinWidth, m_start->sizeHint().width()), kBoxHeight);
    connect(m_start, &QPushButton::clicked, this, &PrintWindow::startPrint);
    m_previewButton = new QPushButton(tx(Txt::print_preview), this);
    m_previewButton->setGeometry(m_start->x() + m_start->width() + kButtonGap, m_start->y(),
                                 qMax(kButtonMinWidth, m_previewButton->sizeHint().width()), kBoxHeight);
    connect(m_previewButton, &QPushButton::clicked, this, &PrintWindow::showPreview);

    // Comes after the widgets are made, because it reaches takePrinter, which uses the paper box
    // and the preview button.
    fillChoices();
    show();
}

// As a child widget the preview would otherwise be deleted by the base class's destructor, which
// runs after m_previewPrinter is destroyed, while the dialog still points to it. Deleting a null
// pointer does nothing when no preview is open.
PrintWindow::~PrintWindow()
{
    // Before its printer goes with the members.
    delete m_previewWindow;
}

QPrintPreviewDialog *PrintWindow::previewWindow() const { return m_previewWindow; }

// No layout manages the window, so the label is sized from its text here, and the boxes are then
// placed from that size. A text set later would not move them.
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
        // The printer box stays empty at index -1, so pressing either button ends in
        // chosenSettings with the message that no printer is chosen.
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
    // indexOf gives -1 when the default printer is not in the list; the first printer is then
    // chosen.
    const int current = qMax(0, names.indexOf(m_printers.defaultPrinter()));
    m_printer->setCurrentIndex(current);
    // Called by hand because the box already moved to index 0 when the names were added, so
    // choosing 0 again would signal no change. Connecting afterwards keeps the first fill from
    // running twice.
    takePrinter(current);
    connect(m_printer, &QComboBox::currentIndexChanged, this, &PrintWindow::takePrinter);
}

void PrintWindow::takePrinter(int index)
{
    // Cleared before the index is looked at, so that an index of -1 leaves no sizes or raw flag of
    // the printer before.
    m_paper->clear();
    m_paperSizes.clear();
    m_rawQueue = false;
    if (index >= 0) {
        const QString printer = m_printer->itemText(index);
        m_paperSizes = m_printers.paperSizes(printer);
        const QString defaultPaper = m_printers.defaultPaper(printer);
        int paper = 0;
        for (std::size_t i = 0; i < m_paperSizes.size(); ++i) {
            // Names are added in the order of m_paperSizes, so an index in the box is also an
            // index in the vector. chosenSettings relies on this; sorting one means sorting the
            // other.
            m_paper->addItem(m_paperSizes[i].name);
            // The default is matched by its media, not by the name shown. Without a match paper
            // stays 0 and the first size is chosen.
            if (m_paperSizes[i].media == defaultPaper)
                paper = int(i);
        }
        m_paper->setCurrentIndex(m_paperSizes.empty() ? -1 : paper);
        // The raw flag is read when the printer is chosen and startPrint goes by it, whereas
        // sayIfStopped asks for the status anew after the job.
        m_rawQueue = m_printers.printerStatus(printer).raw;
    }
    m_paper->setEnabled(!m_paperSizes.empty());
    // A raw queue lays out what it prints itself: there are no pages of ours to show.
    m_previewButton->setEnabled(!m_rawQueue);
}

// An empty result means that the message has already been shown, so callers simply return. The
// checks stop at the first refusal, and the user sees one message at a time.
std::optional<PrintJobSettings> PrintWindow::chosenSettings()
{
    Dialogs &dialogs = m_dialogs;
    PrintJobSettings settings;
    if (m_printer->currentIndex() < 0) {
        dialogs.message(tx(Txt::print_no_printer_chosen));
        return std::nullopt;
    }
    settings.printer = m_printer->currentText();
    // A printer that names no sizes prints on the paper it has.
    if (!m_paperSizes.empty()) {
        const int paper = m_paper->currentIndex();
        if (paper < 0 || paper >= int(m_paperSizes.size())) {
            dialogs.message(tx(Txt::print_no_paper_chosen));
            return std::nullopt;
        }
        settings.paper = m_paperSizes[std::size_t(paper)];
    }
    // An empty field, "2.5" and a number too large for int all leave whole false. "0" and "-1" do
    // parse and are caught by the check for less than one.
    bool whole = false;
    settings.copies = m_copies->text().toInt(&whole, 10);
    if (!whole) {
        dialogs.message(tx(Txt::print_copies_not_number).arg(m_copies->text()));
        return std::nullopt;
    }
    if (settings.copies < 1) {
        dialogs.message(tx(Txt::print_copies_below_one));
        return std::nullopt;
    }
    settings.orientation = m_portrait->isChecked() ? PageOrientation::Portrait : PageOrientation::Landscape;
    return settings;
}

// The result is a separate document that the caller owns; neither its colour nor its layout
// touches the viewer.
std::unique_ptr<QTextDocument> PrintWindow::plainTextDocument(const QPlainTextEdit &viewer)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(viewer.font());
    document->setPlainText(viewer.toPlainText());
    // A colour meant for a dark screen would not read on paper.
    const QColor colour = viewer.palette().color(QPalette::Text);
    QTextCharFormat format;
    // The contrast is measured against white paper, not against the viewer's own background: white
    // text on a dark screen would vanish in print, so it becomes black.
    format.setForeground(contrastRatio(colour, Qt::white) >= kLeastContrast ? colour : QColor(Qt::black));
    QTextCursor all(document.get());
    all.select(QTextCursor::Document);
    // Merging changes just the foreground, so the font set above stays. It works on the cursor's
    // selection, which is why the whole document is selected first.
    all.mergeCharFormat(format);
    return document;
}

void PrintWindow::startPrint()
{
    const std::optional<PrintJobSettings> settings = chosenSettings();
    if (!settings)
        return;
    QWidget *shown = m_workspace.shownViewer();
    bool printed = false;
    // Each case counts on kindOf to match the widget's class: PlainText means a QPlainTextEdit and
    // FormattedText a QTextEdit. The casts are used at once, so a new kind needs a case with the
    // right cast.
    switch (Workspace::kindOf(shown)) {
    case DataKind::PlainText: {
        const auto &viewer = *qobject_cast<QPlainTextEdit *>(shown);
        // The temporary document lives until printDocument returns, which is long enough because
        // the printing is done within that call.
        printed = m_rawQueue ? printRaw(*settings, viewer) : printDocument(*settings, *plainTextDocument(viewer));
        break;
    }
    case DataKind::FormattedText:
        printed = printDocument(*settings, *qobject_cast<QTextEdit *>(shown)->document());
        break;
    case DataKind::Images:
        m_dialogs.message(tx(Txt::print_pictures_not_printed));
        break;
    // With nothing on screen that can be printed, the method ends without a message.
    case DataKind::None:
        break;
    }
    // On false either the reason has been shown or there was nothing to print, so the printer's
    // state is not asked.
    if (printed)
        sayIfStopped(settings->printer);
}

void PrintWindow::showPreview()
{
    const std::optional<PrintJobSettings> settings = chosenSettings();
    if (!settings)
        return;
    QWidget *shown = m_workspace.shownViewer();
    const DataKind kind = Workspace::kindOf(shown);
    if (kind == DataKind::Images) {
        m_dialogs.message(tx(Txt::print_pictures_not_printed));
        return;
    }
    // The button is off for a raw queue, but this method is public and so checks again. A
    // formatted text gets past the check, since startPrint lays that out through Qt on a raw queue
    // as well.
    if (kind == DataKind::None || (kind == DataKind::PlainText && m_rawQueue))
        return;

    // One preview at a time, each with a printer of its own, which outlives it.
    delete m_previewWindow;
    // This assignment frees the printer of the preview before, so the old dialog, which points to
    // it, has to be deleted first.
    m_previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!setUp(*m_previewPrinter, *settings))
        return;
    auto *preview = new QPrintPreviewDialog(m_previewPrinter.get(), this);
    // Closing the dialog deletes it, and the QPointer m_previewWindow then becomes null by itself.
    // The printer stays until the next preview or the end of this window.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(tx(Txt::print_preview_caption));
    // The pages of the text as it is now; typing on while the preview is open changes neither.
    QTextDocument *document = kind == DataKind::PlainText
                                ? plainTextDocument(*qobject_cast<QPlainTextEdit *>(shown)).release()
                                : qobject_cast<QTextEdit *>(shown)->document()->clone();
    // Both branches give a document without an owner; the preview becomes its parent and deletes
    // it.
    document->setParent(preview);
    // The signal can come many times, for instance when the user changes the page layout, so the
    // document has to last as long as the dialog. Using it as the context ends the connection when
    // it goes.
    connect(preview, &QPrintPreviewDialog::paintRequested, document,
            [document](QPrinter *printer) { document->print(printer); });
    // Printed from the preview, through Qt's print dialog, which may have chosen another printer.
    connect(preview, &QDialog::accepted, this, [this, preview] {
        const QPrinter *printer = preview->printer();
        if (printer->printerState() == QPrinter::Error)
            showRefusal(printer->printerName());
        else
            sayIfStopped(printer->printerName());
    });
    m_previewWindow = preview;
    // Returns at once, without waiting for the user; what came of the printing is learnt from the
    // accepted signal connected above.
    preview->open();
}

bool PrintWindow::setUp(QPrinter &printer, const PrintJobSettings &settings)
{
    printer.setPrinterName(settings.printer);
    // QPrinter can fall back to PDF output when it has no native printer, and would then write a
    // file. Asking for the native format as well turns that case into a refusal.
    if (!printer.isValid() || printer.outputFormat() != QPrinter::NativeFormat) {
        showRefusal(settings.printer);
        return false;
    }
    // An empty size, as when the printer names no papers, leaves the page size the printer already
    // has. The fuzzy match takes a size very near a standard one as that standard, so small
    // rounding in the millimetres does not make a custom page.
    if (!settings.paper.millimetres.isEmpty())
        printer.setPageSize(QPageSize(settings.paper.millimetres, QPageSize::Millimeter, settings.paper.name,
                                      QPageSize::FuzzyMatch));
    printer.setPageOrientation(settings.orientation == PageOrientation::Landscape ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
    printer.setCopyCount(settings.copies);
    printer.setDocName(jobTitle());
    return true;
}

bool PrintWindow::printRaw(const PrintJobSettings &settings, const QPlainTextEdit &viewer)
{
    const QByteArray bytes = viewer.toPlainText().toUtf8();
    if (!m_printers.beginJob(settings, jobTitle(), kPlainTextFormat)) {
        showServiceFailure();
        return false;
    }
    // A text of 600 bytes goes out as blocks of 256, 256 and 88, since mid stops at the end of the
    // data. A cut may fall inside a UTF-8 character, so the blocks must follow one another in
    // order. An empty text writes no block, but its job is still begun and ended.
    for (qsizetype at = 0; at < bytes.size(); at += kBlockSize) {
        if (!m_printers.writeBlock(bytes.mid(at, kBlockSize))) {
            showServiceFailure();
            return false;
        }
    }
    if (!m_printers.endJob()) {
        showServiceFailure();
        return false;
    }
    return true;
}

bool PrintWindow::printDocument(const PrintJobSettings &settings, const QTextDocument &document)
{
    // Qt's print support does not say when the service refuses the job; the service is asked first.
    if (!m_printers.checkJob(settings, kPdfFormat)) {
        showServiceFailure();
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!setUp(printer, settings))
        return false;
    // Laid out on the printer's pages, within margins, lines broken between words.
    document.print(&printer);
    // QTextDocument::print returns nothing, so a failure can be seen here just from the printer's
    // state.
    if (printer.printerState() == QPrinter::Error) {
        showRefusal(settings.printer);
        return false;
    }
    return true;
}

// The name is passed in because a job sent from the preview may have gone to another printer than
// the one chosen in this window.
void PrintWindow::sayIfStopped(const QString &printer)
{
    if (m_printers.printerStatus(printer).stopped)
        m_dialogs.message(tx(Txt::print_printer_stopped));
}

QString PrintWindow::jobTitle() const
{
    // Looked up when the job is set up, so the title is that of the node selected then; with none
    // selected the window's own caption is used.
    const TreeNode *node = m_workspace.selectedNode();
    return node ? node->caption() : tx(Txt::print_caption);
}

// The reason is a printer's name in some calls and the service's words in others. Nothing is put
// between it and the text before it, so any separator has to be part of that text.
void PrintWindow::showRefusal(const QString &why)
{
    m_dialogs.message(tx(Txt::print_refused) + why);
}

// Call it straight after the failed call, before m_printers is asked for anything else, because
// the error it reads is that of the last call. An error number of 0 means that the service itself
// gave the reason.
void PrintWindow::showServiceFailure()
{
    // The service's own words when it answered; a connection that failed is said in ours, since
    // the C library's words may be in another language, or mean nothing to the user.
    if (const int err = m_printers.errorNumber())
        m_dialogs.message(tx(Txt::print_connection_lost).arg(systemErrorText(err)));
    else
        showRefusal(m_printers.errorText());
}
