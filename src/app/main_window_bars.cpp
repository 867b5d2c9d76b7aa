/*
 * Creates the main window's bars, panes and buttons in one pass and hands them back as a struct of
 * plain pointers. Most positions are computed from a widget placed earlier, so the order of
 * creation is part of the layout: top bar, left pane, right pane, then the button row that starts
 * at the right pane's left edge. The top bar, both panes and the list panel get anchors; the
 * splitter bar and the buttons get none here.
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

// Left edge for the next button in the row, 5 pixels after w: a 40-pixel button at 100 puts its
// neighbour at 145.
int R(const QWidget *w) { return w->x() + w->width() + 5; }

ImageButton *addButton(ButtonBar *bar, const char *name, int left, int top, int width, int height, const QString &hint)
{
    auto *b = new ImageButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setupButton(bar, left, top, width, height, QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

} // namespace

// panl_width must leave room on both sides, because the sizes below are cast to quint16 and a
// negative one would wrap to a huge width. For a client 320 wide that means 5 to 307, the range
// MainWindow::buildPaneWidth keeps.
MainWindowBars MainWindowBars::build(QWidget *client, quint16 panl_width)
{
    MainWindowBars b;
    const int W = client->width();
    const int H = client->height();

    b.topBar = new ButtonBar(client);
    ButtonBar *top = b.topBar;
    top->setupBar(client, 1, 1, quint16(W - 2), top_bar_height, QString());
    top->setAutoFillBackground(true);
    QPalette pal = top->palette();
    pal.setColor(QPalette::Window, QColor(222, 222, 222));
    top->setPalette(pal);
    setAnchors(top, AnchorLeft | AnchorTop | AnchorRight);

    b.leftPane = new ButtonBar(client);
    ButtonBar *left = b.leftPane;
    left->setupBar(client, 1, quint16(top->height() + 2), panl_width, quint16(H - top->height() - 1), QString());
    setAnchors(left, AnchorLeft | AnchorTop | AnchorBottom);

    b.rightPane = new ButtonBar(client);
    b.rightPane->setupBar(client, quint16(left->x() + left->width() + pane_gap + 15), quint16(top->height() + 2),
                          quint16(W - left->width() - pane_gap - 10), quint16(H - top->height() - 2), QString());
    setAnchors(b.rightPane, AnchorAll);

    b.splitterBar = new ButtonBar(client);
    // Without anchors, this bar is moved on a resize by PaneSplitter::followLeftPane, which uses
    // the same offset of 5; the two must change together.
    b.splitterBar->setupBar(client, quint16(left->x() + left->width() + 5), quint16(left->y()), pane_gap + 2,
                            quint16(left->height()), QString());
    b.splitterBar->setCursor(Qt::SplitHCursor);

    b.splitterGrip = new QLabel(b.splitterBar);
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

    // Created before the button and the combo box that stand within its outline, since later
    // siblings lie on top and get the mouse first.
    b.kindFrame = new QFrame(top);
    b.kindFrame->setFrameShape(QFrame::Box);
    b.kindFrame->setFrameShadow(QFrame::Sunken);
    b.kindFrame->setGeometry(3, button_top, 158, 35);

    b.setData = addButton(top, "SET_DATA", b.kindFrame->x() + 2, b.kindFrame->y() + 4, 27, 27, tx(Txt::hint_set_data));
    b.setData->setEnabled(false);
    b.setData->showDisabled(true);
    b.writeDat = addButton(top, "WRITE_DAT", b.rightPane->x(), 8, 40, 40, tx(Txt::hint_write_dat));
    b.writeDatOut = addButton(top, "WRITE_DAT_OUT", R(b.writeDat), 8, 40, 40, tx(Txt::hint_write_dat_out));
    b.winShow = addButton(top, "WIN_SHOW", R(b.writeDatOut), 8, 40, 40, tx(Txt::hint_win_show));
    b.infoDat = addButton(top, "INFO_DAT", R(b.winShow), 8, 40, 40, tx(Txt::hint_info_dat));
    b.fontText = addButton(top, "FONT_TEXT", R(b.infoDat), 8, 40, 40, tx(Txt::hint_font_text));
    b.copyText = addButton(top, "COPY_TEXT", R(b.fontText), 8, 40, 40, tx(Txt::hint_copy_text));
    b.cutText = addButton(top, "CUT_TEXT", R(b.copyText), 8, 40, 40, tx(Txt::hint_cut_text));
    b.pasteText = addButton(top, "PASTE_TEXT", R(b.cutText), 8, 40, 40, tx(Txt::hint_paste_text));
    b.undoText = addButton(top, "UNDO_TEXT", R(b.pasteText), 8, 40, 40, tx(Txt::hint_undo_text));
    b.print = addButton(top, "PRINT", R(b.undoText), 8, 40, 40, tx(Txt::hint_print));
    b.findt = addButton(top, "FINDT", R(b.print), 8, 40, 40, tx(Txt::hint_findt));
    b.findt->hide();
    // A hidden widget keeps its geometry, so the row can go on from findt. This button and findc
    // share one 40-pixel slot, at heights 8 to 28 and 28 to 48.
    b.findup = addButton(top, "FINDUP", R(b.findt), 8, 40, 20, tx(Txt::hint_findup));
    b.findup->hide();
    b.findc = addButton(top, "FINDC", b.findup->x(), b.findup->y() + b.findup->height(), 40, 20, tx(Txt::hint_findc));
    b.findc->hide();
    // Stands exactly where copyText does, as both follow fontText. MainWindow::showDataKind shows
    // one and hides the other.
    b.loadIm = addButton(top, "LOAD_IM", R(b.fontText), 8, 40, 40, tx(Txt::hint_load_im));
    b.loadIm->hide();

    b.dataKindBox = new QComboBox(top);
    QComboBox *box = b.dataKindBox;
    box->setGeometry(b.setData->x() + b.setData->width() + 4, b.setData->y(), 120, 20);
    box->addItems({tx(Txt::kind_plain), tx(Txt::kind_rich), tx(Txt::kind_image)});
    box->setPlaceholderText(tx(Txt::hint_data_kind));
    // Filling an empty combo box selects its first item, so the choice is cleared after addItems;
    // the placeholder shows only at -1.
    box->setCurrentIndex(-1);
    box->setToolTip(tx(Txt::hint_data_kind));
    box->setEnabled(false);

    b.find = addButton(top, "FIND", box->x() + box->width() + 8, box->y(), 27, 27, tx(Txt::hint_find));
    b.opSp = addButton(top, "OP_SP", b.find->x() + b.find->width() + 8, b.find->y(), 27, 27, tx(Txt::hint_op_sp));
    b.opSp->hide();
    return b;
}
