#include "fieldbook/observation_fields.h"

#include "core/app.h"
#include "core/columns.h"

void FormatObservationFields(App& app) {
  fieldbook::State& f = app.fieldbook;
  f.DistanceColumn = "'" + columns::DecimalWindow(f.MeasuredDistance, 4, 8);
  // No vertical reading is written as a reading of 0 ("0.0000"), as the book
  // always kept it.
  f.VerticalColumn = columns::DecimalWindow(f.MeasuredVerticalAngle.value_or(0), 4, 9);
  f.HorizontalColumn = columns::DecimalWindow(f.MeasuredHorizontalAngle, 4, 9);
  f.ObservationHeightField = columns::DecimalWindow(f.ObservationTargetHeight, 3, f.FieldBookMode == 0 ? 7 : 8);
}
