/*
 * Tells a real choice in a combo box from text merely typed, and guards that choice while the
 * model under the box changes. Handlers of the "about to" signals note the index and text, and
 * those of the matching later signals compare with the notes and undo what the box chose by
 * itself. All of them share one Before, kept alive by the closures that hold it.
 */
#include "controls/user_choice.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <memory>

int chosenIndex(const QComboBox *box)
{
    if (!box)
        return -1;
    const int i = box->currentIndex();
    // Typing in an editable box leaves the index where it was: with "Blue" current and "Blu"
    // typed, this gives -1.
    return i >= 0 && box->currentText() == box->itemText(i) ? i : -1;
}

void keepTheUsersChoice(QComboBox *box, std::function<void()> lost)
{
    // What the box had before a change of its model; its own handlers run first and may have
    // chosen for the user by the time ours run.
    struct Before {
        int index = -1;
        QString text;
        bool chosenGoes = false;
    };
    auto before = std::make_shared<Before>();
    const auto remember = [box, before] {
        before->index = box->currentIndex();
        before->text = box->currentText();
    };
    const auto putBack = [box, before, lost] {
        if (before->index >= 0) {
            box->setCurrentIndex(-1);
            if (lost)
                lost();
        } else if (box->currentIndex() >= 0) {
            box->setCurrentIndex(-1);
            // Clearing the index empties the edit line too, so the text goes back after it.
            box->setEditText(before->text);
        }
    };
    QAbstractItemModel *model = box->model();
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, box,
                     [box, before](const QModelIndex &parent, int first, int last) {
                         const int i = box->currentIndex();
                         // Judged while the index still names the old row: with row 3 chosen,
                         // removing 2 to 4 sets the flag, removing 0 to 1 does not.
                         before->chosenGoes = parent == box->rootModelIndex() && i >= first && i <= last;
                     });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, [box, before, lost] {
        if (!before->chosenGoes)
            return;
        before->chosenGoes = false;
        box->setCurrentIndex(-1);
        if (lost)
            lost();
    });
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, box, remember);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, [box, before] {
        if (before->index < 0 && box->currentIndex() >= 0) {
            box->setCurrentIndex(-1);
            box->setEditText(before->text);
        }
    });
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, box, remember);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, putBack);
}
