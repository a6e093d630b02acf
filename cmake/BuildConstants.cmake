# Build-time constants of the product. Defaults are reserved example names; a real build sets its own.
set(VLRS_GATEWAY_HOST "sms-gateway.example.net" CACHE STRING "Host name of the SMS gateway")
set(VLRS_RESELLER_DOMAIN "reseller.example.net" CACHE STRING "Reseller domain sent with every request")
set(VLRS_RESELLER_INFO_HOST "www.reseller.example.net" CACHE STRING "Host of the reseller-information page")
set(VLRS_HELP_URL "http://www.reseller.example.net/help.html" CACHE STRING "Address of the help page")
