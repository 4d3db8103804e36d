#pragma once
// Charts evaluate references into sheets that may not be loaded yet; the
// loading belongs to the readers here, which install their loader into the
// chart layer's one registration point at start-up.

// Installs the .xls and .xlsx sheet loader for charts (again is harmless).
void SheetInstallChartLoader();
