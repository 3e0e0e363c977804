#pragma once

// The economy's popup scripts and their parts on the popup templates that
// the popups file describes: each template is wrapped so that every opening
// also builds the script's own objects. Call after the templates are registered.
void ExtendEconomyPopups();
