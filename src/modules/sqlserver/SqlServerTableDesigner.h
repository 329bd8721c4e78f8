#pragma once

// The SQL Server cells, calls and schema chooser of the shared table designer.
void registerSqlServerTableDesigner();
