// How to call TAVRIN and how to put it into service.
#pragma once

void HelpScreen(bool colourEnabled);
