#pragma once

#include "charts/ChartInfo.h"
#include "framework/data/TableDataController.h"

class UnitTestViewController;
class ViewController;

// The lists of a unit-test tab: test classes, a class's methods and a run's results, with the run menu
// and the results chart. A list's extraData "YES" marks a run of everything the list stands for.
class UnitTestDataController : public TableDataController {
    Q_OBJECT
public:
    static inline const QString ClassesScreen = QStringLiteral("SCREEN_VISUALSTUDIO_UNIT_TEST_ID");
    static inline const QString MethodsScreen = QStringLiteral("SCREEN_VISUALSTUDIO_UNIT_TEST_METHODS_ID");
    static inline const QString ResultsScreen = QStringLiteral("SCREEN_VISUALSTUDIO_RUN_UNIT_TEST_ID");
    static inline const QString RunAllMarker = QStringLiteral("YES");

    Q_INVOKABLE explicit UnitTestDataController(QObject* parent = nullptr);

    UnitTestViewController* unittestViewController() const;

    // The list call's parameters after the token: the assembly, then the class and method as the list
    // and the run that opened it ask.
    Q_INVOKABLE QVariantList unittestParameters();
    GMGridDataPtr getGMGridData(qint64 index) override;
    bool isAsyncLoad() const override { return true; }
    // On the classes list: the class's methods.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // Run All or Run Selected, in a popover from the start button.
    Q_INVOKABLE void startTouched(QObject* button) override;
    // Opens the results of running everything the list stands for, or the selected row only.
    void runUnitTest(bool all);
    // On the results list: the outcomes as a pie.
    Q_INVOKABLE void sizeTouched(QObject* button);

    // The outcomes of the last results reply, each slice with its classes when the reply has them;
    // null before a reply or when it holds fewer than two tables.
    ChartInfoPtr resultsChart() const;
    // The chart screen pushed last; null when none was.
    ViewController* chartHost() const { return chartHost_.data(); }

private:
    QString screenId() const;
    void pushLevel(const QString& screenId);

    QPointer<ViewController> chartHost_;
};
