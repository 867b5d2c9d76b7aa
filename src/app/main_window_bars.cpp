/*
 * Creates the main window's bars, panes and buttons as child widgets and places them by arithmetic
 * on the client's present size. Each position is taken from a widget placed earlier, so the order
 * of the steps matters: the top bar gives the panes their top edge, the left pane gives the
 * splitter and right pane their left edge, and the right pane gives the button row its start. The
 * returned struct holds plain pointers, while the widgets belong to their Qt parents.
 */
#include "app/main_window_bars.h"

#include "collection_list/collection_list_panel.h"
#include "platform/qt/anchors.h"
#include "controls/image_button.h"
#include "controls/button_bar.h"
#include "controls/picture_table.h"
#include "model/start_geometry.h"
#include "texts/texts.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The place just right of w.
int rightOf(const QWidget *w) { return w->x() + w->width() + 5; }

// The name goes both to the object name, by which the button can be looked up, and to setupButton.
ImageButton *addButton(ButtonBar *bar, const char *name, int left, int top, int width, int height, const QString &hint)
{
    auto *b = new ImageButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setupButton(bar, left, top, width, height, QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

} // namespace

// The client must already have its real size and leave room beside paneWidth, because the
// differences are cast to quint16 and a negative one would wrap to a large number.
MainWindowBars MainWindowBars::build(QWidget *client, quint16 paneWidth)
{
    MainWindowBars b;
    const int width = client->width();
    const int height = client->height();

    b.topBar = new ButtonBar(client);
    ButtonBar *top = b.topBar;
    top->setupBar(client, 1, 1, quint16(width - 2), kTopBarHeight, QString());
    // Without this the Window colour set on the palette below would not be painted.
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    top->setPalette(pal);
    setAnchors(top, AnchorLeft | AnchorTop | AnchorRight);

    b.leftPane = new ButtonBar(client);
    ButtonBar *left = b.leftPane;
    left->setupBar(client, 1, quint16(top->height() + 2), paneWidth, quint16(height - top->height() - 1), QString());
    setAnchors(left, AnchorLeft | AnchorTop | AnchorBottom);

    b.rightPane = new ButtonBar(client);
    // The pane starts kPaneGap + 15 past the left pane's right edge. That leaves 8 pixels after
    // the splitter, which starts 5 past the same edge and is kPaneGap + 2 wide.
    b.rightPane->setupBar(client, quint16(left->x() + left->width() + kPaneGap + 15), quint16(top->height() + 2),
                          quint16(width - left->width() - kPaneGap - 10), quint16(height - top->height() - 2), QString());
    setAnchors(b.rightPane, AnchorAll);

    b.splitterBar = new ButtonBar(client);
    b.splitterBar->setupBar(client, quint16(left->x() + left->width() + 5), quint16(left->y()), kPaneGap + 2,
                            quint16(left->height()), QString());
    b.splitterBar->setCursor(Qt::SplitHCursor);

    b.splitterGrip = new QLabel(b.splitterBar);
    // Half the bar's height less half the grip's 30 centres it: in a bar 600 high it runs from 285
    // to 315. The scaled contents stretch the picture to this 6 by 30 box.
    b.splitterGrip->setGeometry(1, b.splitterBar->height() / 2 - 15, 6, 30);
    b.splitterGrip->setScaledContents(true);
    b.splitterGrip->setAttribute(Qt::WA_TranslucentBackground);
    b.splitterGrip->setPixmap(loadTablePicture(QStringLiteral("split")));
    b.splitterGrip->setCursor(Qt::SplitHCursor);

    b.listPanel = new CollectionListPanel(left);
    b.listPanel->setupBar(left, 1, 1, quint16(left->width() - 5), quint16(left->height() - 5), QString());
    b.listPanel->setFrameShape(QFrame::Panel);
    b.listPanel->setFrameShadow(QFrame::Sunken);
    setAnchors(b.listPanel, AnchorAll);

    b.kindFrame = new QFrame(top);
    b.kindFrame->setFrameShape(QFrame::Box);
    b.kindFrame->setFrameShadow(QFrame::Sunken);
    b.kindFrame->setGeometry(3, kButtonTop, 158, 35);

    b.setDataButton = addButton(top, "SET_DATA", b.kindFrame->x() + 2, b.kindFrame->y() + 4, 27, 27, tx(Txt::hint_set_data));
    b.setDataButton->setEnabled(false);
    b.setDataButton->showDisabled(true);
    // The row starts at the right pane's left edge. Each button is 40 wide and rightOf adds 5, so
    // the step is 45: with this one at 300, the next stands at 345.
    b.saveDataButton = addButton(top, "WRITE_DAT", b.rightPane->x(), 8, 40, 40, tx(Txt::hint_write_dat));
    b.exportDataButton = addButton(top, "WRITE_DAT_OUT", rightOf(b.saveDataButton), 8, 40, 40, tx(Txt::hint_write_dat_out));
    b.separateViewButton = addButton(top, "WIN_SHOW", rightOf(b.exportDataButton), 8, 40, 40, tx(Txt::hint_win_show));
    b.infoButton = addButton(top, "INFO_DAT", rightOf(b.separateViewButton), 8, 40, 40, tx(Txt::hint_info_dat));
    b.fontButton = addButton(top, "FONT_TEXT", rightOf(b.infoButton), 8, 40, 40, tx(Txt::hint_font_text));
    b.copyButton = addButton(top, "COPY_TEXT", rightOf(b.fontButton), 8, 40, 40, tx(Txt::hint_copy_text));
    b.cutButton = addButton(top, "CUT_TEXT", rightOf(b.copyButton), 8, 40, 40, tx(Txt::hint_cut_text));
    b.pasteButton = addButton(top, "PASTE_TEXT", rightOf(b.cutButton), 8, 40, 40, tx(Txt::hint_paste_text));
    b.undoButton = addButton(top, "UNDO_TEXT", rightOf(b.pasteButton), 8, 40, 40, tx(Txt::hint_undo_text));
    b.printButton = addButton(top, "PRINT", rightOf(b.undoButton), 8, 40, 40, tx(Txt::hint_print));
    b.findInTextButton = addButton(top, "FINDT", rightOf(b.printButton), 8, 40, 40, tx(Txt::hint_findt));
    b.findInTextButton->hide();
    // The two search direction buttons share one place in the row, each 20 high: this one covers 8
    // to 28 and the one below it 28 to 48, together as tall as their neighbours.
    b.findUpButton = addButton(top, "FINDUP", rightOf(b.findInTextButton), 8, 40, 20, tx(Txt::hint_findup));
    b.findUpButton->hide();
    b.findDownButton = addButton(top, "FINDC", b.findUpButton->x(), b.findUpButton->y() + b.findUpButton->height(), 40,
                                 20, tx(Txt::hint_findc));
    b.findDownButton->hide();
    // Takes the same place as the copy button, since both are set right of the font button. It
    // starts hidden, and the two should not be shown together.
    b.loadPictureButton = addButton(top, "LOAD_IM", rightOf(b.fontButton), 8, 40, 40, tx(Txt::hint_load_im));
    b.loadPictureButton->hide();

    b.dataKindBox = new QComboBox(top);
    QComboBox *box = b.dataKindBox;
    // Stands inside the kind frame, right of the set data button: that button is at 3 + 2 = 5 and
    // 27 wide, so the box starts at 36 and ends at 156.
    box->setGeometry(b.setDataButton->x() + b.setDataButton->width() + 4, b.setDataButton->y(), 120, 20);
    // The order gives the indexes that the box reports: 0 plain, 1 rich, 2 image.
    box->addItems({tx(Txt::kind_plain), tx(Txt::kind_rich), tx(Txt::kind_image)});
    box->setPlaceholderText(tx(Txt::hint_data_kind));
    // Adding items to an empty box selects the first one, so the selection is cleared to let the
    // placeholder text show.
    box->setCurrentIndex(-1);
    box->setToolTip(tx(Txt::hint_data_kind));
    box->setAccessibleName(tx(Txt::hint_data_kind));
    box->setEnabled(false);

    // Placed from the box's right edge: 36 + 120 + 8 = 164, and the collection list button follows
    // at 164 + 27 + 8 = 199.
    b.searchButton = addButton(top, "FIND", box->x() + box->width() + 8, box->y(), 27, 27, tx(Txt::hint_find));
    b.collectionListButton = addButton(top, "OP_SP", b.searchButton->x() + b.searchButton->width() + 8,
                                       b.searchButton->y(), 27, 27, tx(Txt::hint_op_sp));
    b.collectionListButton->hide();
    return b;
}
