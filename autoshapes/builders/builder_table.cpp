/*
 * Asks the family lookups in turn for a type's builder; the first non-null answer wins, and null
 * means none has one.
 */
#include "autoshapes/builders/builders.h"

#include <initializer_list>

PathBuilder AutoShapeBuilderOf(int32_t type) {
  for (PathBuilder (*family)(int32_t) :
       {BasicBuilderOf, SolidBuilderOf, CalloutBuilderOf, SymbolBuilderOf, BlockBuilderOf, WedgeBuilderOf,
        ArrowCalloutBuilderOf, BracketBuilderOf, CircularCloudBuilderOf, CurvedBuilderOf})
    if (PathBuilder b = family(type)) return b;
  return nullptr;
}
