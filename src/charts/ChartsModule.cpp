/*
 * Registers the two chart host view controllers with the class registry, the numbered one first.
 */
#include "charts/ChartsModule.h"

#include "charts/ChartHostViewController.h"
#include "charts/ChartHostViewController1.h"
#include "framework/registry/ClassRegistry.h"

void registerChartsModule() {
    ClassRegistry::registerClass<ChartHostViewController1>();
    ClassRegistry::registerClass<ChartHostViewController>();
}
