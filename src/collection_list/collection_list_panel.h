#pragma once

#include "controls/button_bar.h"
#include "formats/collection_list_file.h"

#include <QStringList>
#include <memory>

class CollectionCommands;
class CollectionListCommands;
class CollectionListStore;
class ImageButton;
class QComboBox;
class QLabel;
class Workspace;

// The collection list panel in the left pane: the start page that lists the collections of the
// list file, by group when grouping is on, and carries the buttons of the list commands. Its
// contents are built once, at start-up, with the grouping then in force.
class CollectionListPanel : public ButtonBar {
    Q_OBJECT
public:
    // The panel's buttons; the names are their picture names.
    enum class Button { RenameGroup, MoveToGroup, Open, Rename, Create, Delete };

    explicit CollectionListPanel(QWidget *owner = nullptr);
    ~CollectionListPanel() override;

    // Loads the list and builds the buttons, labels and boxes; called once.
    void build(Workspace &workspace, CollectionCommands &collections, CollectionListStore &store);
    bool isBuilt() const { return m_commands != nullptr; }
    // Whether the panel was built with the group box.
    bool grouping() const { return m_grouping; }

    // Clears the choice of the collection chooser (no item selected).
    void clearChoice();

    // A choice made in groupBox() or collectionBox(): a group fills the collection box with its
    // collections, a collection becomes the one OPEN_B opens.
    void onListSelect(QComboBox *sender);

    // None for the group buttons of a panel built without grouping.
    ImageButton *button(Button which) const;
    QComboBox *groupBox() const { return m_groupBox; }
    QComboBox *collectionBox() const { return m_collectionBox; }
    QLabel *pathLabel() const { return m_pathLabel; }
    QFrame *bevel() const { return m_bevel; }

    // The folders of the collection box's entries, position for position.
    QStringList collectionFolders() const;
    // The list line of the collection box's entry at position, by what the entry holds.
    CollectionListRef entryRef(int position) const;
    // After an edit of the entry's line: the box shows the entry as the list now holds it.
    void replaceEntry(int position, const CollectionListEntry &entry);
    void removeEntry(int position);
    void appendEntry(const CollectionListEntry &entry);
    // The folder and caption of the collection chosen last.
    QString chosenFolder() const { return m_chosenFolder; }
    QString chosenName() const { return m_chosenName; }
    void setChosen(const QString &folder, const QString &name);

    // The position of the entry the user chose in box, -1 when none is: a text typed over the
    // chosen entry counts as no choice.
    static int chosenIndex(const QComboBox *box);

signals:
    // A click on the panel's own surface, not on one of its controls.
    void surfaceClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    ImageButton *addButton(Button which, const char *name, int top, const QString &hint, const QString &label);
    void loadList(Workspace &workspace, CollectionListStore &store);
    void fillCollections(const QList<CollectionListEntry> &entries);

    bool m_grouping = false;
    ImageButton *m_buttons[6] = {};
    QFrame *m_bevel = nullptr;
    QComboBox *m_groupBox = nullptr;
    QComboBox *m_collectionBox = nullptr;
    QLabel *m_pathLabel = nullptr;
    // The lines the collection box shows, position for position.
    QList<CollectionListEntry> m_entries;
    QString m_chosenFolder;
    QString m_chosenName;
    std::unique_ptr<CollectionListCommands> m_commands;
};
