#pragma once

#include "controls/button_bar.h"

#include <QString>
#include <memory>
#include <optional>

class CollectionCommands;
class CollectionDocument;
class CollectionGroupFilter;
class CollectionGroupModel;
class CollectionListCommands;
class CollectionListModel;
class Dialogs;
class DocumentReports;
class ImageButton;
class QComboBox;
class QLabel;
struct SettingsFile;

// The collection list panel in the left pane: the start page that lists the collections of the
// list file, by group when grouping is on, and carries the buttons of the list commands. Its
// contents are built once, at start-up, with the grouping then in force. Its boxes show the list
// model and follow every change of it; the commands change the list only through the model.
class CollectionListPanel : public ButtonBar {
    Q_OBJECT
public:
    // The panel's buttons; the names are their picture names.
    enum class Button { RenameGroup, MoveToGroup, Open, Rename, Create, Delete };

    explicit CollectionListPanel(QWidget *owner = nullptr);
    ~CollectionListPanel() override;

    // Loads the list and builds the buttons, labels and boxes; called once.
    void build(const CollectionDocument &document, CollectionCommands &collections, CollectionListModel &list, DocumentReports &reports,
               const SettingsFile &settings, Dialogs &dialogs);
    bool isBuilt() const { return m_commands != nullptr; }
    // Whether the panel was built with the group box.
    bool grouping() const { return m_grouping; }
    // The list the panel shows; none before build().
    CollectionListModel *listModel() const { return m_list; }

    // Clears the choice of the collection chooser (no item selected).
    void clearChoice();
    // As a choice of group in the group box: the collection box shows its collections, none
    // chosen. A group no line carries leaves the boxes as they are.
    void chooseGroup(const QString &group);

    // None for the group buttons of a panel built without grouping.
    ImageButton *button(Button which) const;
    QLabel *pathLabel() const { return m_pathLabel; }
    QFrame *bevel() const { return m_bevel; }

    // The folder and caption of the collection chosen last, the one OPEN_B opens.
    QString chosenFolder() const { return m_chosenFolder; }
    QString chosenName() const { return m_chosenName; }

    // What the commands read and show.
    // The list line of the collection box's chosen entry, -1 when none is chosen.
    int chosenLine() const;
    // The chosen group; none without a group box or a choice in it.
    std::optional<QString> chosenGroup() const;
    // The texts of the boxes as they stand, typed or chosen; none without a group box.
    QString collectionText() const;
    std::optional<QString> groupText() const;
    // How many collections the collection box shows.
    int shownCount() const;
    // Chooses the entry of a list line in the collection box (when it shows it) and makes it the
    // collection to open.
    void chooseLine(int line);
    // No entry chosen and nothing to open.
    void forgetChosen();

signals:
    // A click on the panel's own surface, not on one of its controls.
    void surfaceClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    ImageButton *addButton(Button which, const char *name, int top, const QString &hint, const QString &label);
    void loadList(const DocumentReports &reports, Dialogs &dialogs);
    void onGroupChosen();
    void onCollectionChosen();
    void setChosen(const QString &folder, const QString &name);
    // The list line of a row of the collection box, and back; -1 for none.
    int lineOfRow(int row) const;
    int rowOfLine(int line) const;

    bool m_grouping = false;
    CollectionListModel *m_list = nullptr;
    // With grouping: the groups of the list, and the collections of the chosen group.
    CollectionGroupModel *m_groups = nullptr;
    CollectionGroupFilter *m_groupCollections = nullptr;
    ImageButton *m_buttons[6] = {};
    QFrame *m_bevel = nullptr;
    QComboBox *m_groupBox = nullptr;
    QComboBox *m_collectionBox = nullptr;
    QLabel *m_pathLabel = nullptr;
    QString m_chosenFolder;
    QString m_chosenName;
    const CollectionDocument *m_document = nullptr;
    std::unique_ptr<CollectionListCommands> m_commands;
};
