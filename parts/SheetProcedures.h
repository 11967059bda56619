// The detail sheet procedures the drawing run calls, one per job.
#pragma once

#include "app/data/DesignParams.h"

void DrawHandwheelSheet(_tag_DRAWINGPARAMS* job);          // sheet 1
void DrawRodSheet(_tag_DRAWINGPARAMS* job);                // sheet 2
void DrawClampBaseSheet(_tag_DRAWINGPARAMS* job);          // sheet 3
void DrawClampPressingPartSheet(_tag_DRAWINGPARAMS* job);  // sheet 4
void DrawCentralGuideRodSheet(_tag_DRAWINGPARAMS* job);    // sheet 5
void DrawLegBaseSheet(_tag_DRAWINGPARAMS* job);            // sheet 6
void DrawLegSheet(_tag_DRAWINGPARAMS* job);                // sheet 8
void DrawFootSheet(_tag_DRAWINGPARAMS* job);               // sheet 9
void DrawClampFixingBaseSheet(_tag_DRAWINGPARAMS* job);    // sheet 10
void DrawClampHandwheelSheet(_tag_DRAWINGPARAMS* job);     // sheet 11
void DrawClampSpringSheet(_tag_DRAWINGPARAMS* job);        // sheet 12
void DrawClampGuideRodSheet(_tag_DRAWINGPARAMS* job);      // sheet 13
void DrawStopSheet(_tag_DRAWINGPARAMS* job);               // sheet 15
void DrawBracketSheet(_tag_DRAWINGPARAMS* job);            // sheet 18
