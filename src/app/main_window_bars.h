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

    // The bar buttons, by their names ("SET_DATA" is setData).
    ImageButton *setData = nullptr, *writeDat = nullptr, *writeDatOut = nullptr, *winShow = nullptr,
         *infoDat = nullptr, *fontText = nullptr, *copyText = nullptr, *cutText = nullptr,
         *pasteText = nullptr, *undoText = nullptr, *print = nullptr, *findt = nullptr,
         *findup = nullptr, *findc = nullptr, *loadIm = nullptr, *find = nullptr, *opSp = nullptr;

    // Builds everything for the client's present size with the left pane paneWidth wide; the
    // anchors carry it to any later size.
    static MainWindowBars build(QWidget *client, quint16 paneWidth);
};
