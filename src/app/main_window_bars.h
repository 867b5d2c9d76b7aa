#pragma once

#include <QtGlobal>

class ImageButton;
class ButtonBar;
class QComboBox;
class QFrame;
class QLabel;
class QWidget;
class CollectionListPanel;

// The bars, panes and buttons of the main window, laid out in its client area.
struct MainWindowBars {
    ButtonBar *topBar = nullptr;
    ButtonBar *leftPane = nullptr;
    ButtonBar *rightPane = nullptr;
    ButtonBar *splitterBar = nullptr;
    QLabel *splitterGrip = nullptr;
    CollectionListPanel *listPanel = nullptr;
    QFrame *kindFrame = nullptr;
    QComboBox *dataKindBox = nullptr;

    // The bar's buttons, each named in the picture table after its command: SET_DATA, WRITE_DAT,
    // WRITE_DAT_OUT, WIN_SHOW, INFO_DAT, FONT_TEXT, COPY_TEXT, CUT_TEXT, PASTE_TEXT, UNDO_TEXT,
    // PRINT, FINDT, FINDUP, FINDC, LOAD_IM, FIND, OP_SP.
    ImageButton *setDataButton = nullptr;
    ImageButton *saveDataButton = nullptr;
    ImageButton *exportDataButton = nullptr;
    ImageButton *separateViewButton = nullptr;
    ImageButton *infoButton = nullptr;
    ImageButton *fontButton = nullptr;
    ImageButton *copyButton = nullptr;
    ImageButton *cutButton = nullptr;
    ImageButton *pasteButton = nullptr;
    ImageButton *undoButton = nullptr;
    ImageButton *printButton = nullptr;
    ImageButton *findInTextButton = nullptr;
    ImageButton *findUpButton = nullptr;
    ImageButton *findDownButton = nullptr;
    ImageButton *loadPictureButton = nullptr;
    ImageButton *searchButton = nullptr;
    ImageButton *collectionListButton = nullptr;

    // Builds everything for the client's present size with the left pane paneWidth wide; the
    // anchors carry it to any later size.
    static MainWindowBars build(QWidget *client, quint16 paneWidth);
};
