#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class ButG;
class CommandHandler;
class CPanelBut;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class SpisBase;
class TForm11;

// The main window: menu, the bar of image buttons across the top, the left pane (collection list
// or tree), the right pane (the data of the selected node) and the drag bar between the panes.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *owner = nullptr);
    ~TForm1() override;

    // The client area all bars are placed in.
    QWidget *client() const { return m_client; }

    // The pane width the bars were built with; a stored width that leaves no room is bounded.
    static quint16 BuildPaneWidth(quint16 panl_width);

    bool firstResizeSeen() const { return m_firstResize; }
    // The pane width from the settings that the bars could not be built with, applied once the
    // window has its final size.
    void applyStoredPaneWidth();

    // The bar buttons, by their names.
    ButG *set_data = nullptr, *write_dat = nullptr, *write_dat_out = nullptr, *win_show = nullptr,
         *info_dat = nullptr, *font_text = nullptr, *copy_text = nullptr, *cut_text = nullptr,
         *paste_text = nullptr, *undo_text = nullptr, *print = nullptr, *findt = nullptr,
         *findup = nullptr, *findc = nullptr, *load_im = nullptr, *find = nullptr, *op_sp = nullptr;
    QFrame *kind_frame = nullptr;
    QLabel *splitter_grip = nullptr;

    QMenu *menuActions = nullptr, *menuHelp = nullptr;
    QAction *actOpen = nullptr, *actSave = nullptr, *actSaveAs = nullptr, *actNew = nullptr,
            *actSettings = nullptr, *actExit = nullptr, *actShortHelp = nullptr,
            *actDescription = nullptr, *actAbout = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void buildBars(quint16 panl_width);
    ButG *addButton(const char *name, int left, int top, int width, int height, const QString &hint);
    void onDataKindChanged(int index);
    void splitterPressed(QObject *control, const QPoint &pos);
    void splitterReleased(const QPoint &pos);
    void movePaneBoundary(int d);
    // False when a save failed and the user chose to stay.
    bool runClosingSteps();
    quint16 m_storedPaneWidth = 280;
    std::unique_ptr<CommandHandler> m_commands;

    QWidget *m_client = nullptr;
    bool m_firstResize = false;
    bool m_dragging = false;
};

// The process-wide objects of the main window.
extern TForm1 *main_window;
extern CPanelBut *top_bar;
extern CPanelBut *left_pane;
extern CPanelBut *right_pane;
extern CPanelBut *splitter_bar;
extern SpisBase *list_panel;
extern QComboBox *data_kind_box;
extern bool layout_changed;
extern int split_down_x;
extern int split_down_y;
extern std::function<void()> set_data_action;
extern std::function<void()> save_data_action;
