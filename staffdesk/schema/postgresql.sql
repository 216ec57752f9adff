-- The tables of the customer and staff directory.

CREATE TABLE "companylist" (
    "companyid" integer NOT NULL,
    "companyname" varchar(255) NULL,
    "companynameruby" varchar(255) NULL,
    "branch" varchar(255) NULL,
    "businessid" integer NULL,
    "postno" varchar(255) NULL,
    "prefectureid" integer NULL,
    "address" varchar(255) NULL,
    "tel" varchar(255) NULL,
    "fax" varchar(255) NULL,
    "speeddial" integer NULL,
    "cutoffday" integer NULL,
    "paymentday" integer NULL,
    "accountingcharge" varchar(100) NULL,
    "accountingstation" varchar(100) NULL,
    "accountingpostalcode" varchar(20) NULL,
    "accountingprefectureid" integer NULL,
    "accountingaddress" varchar(400) NULL,
    "accountingtel" varchar(40) NULL,
    "accountingfax" varchar(40) NULL,
    "accountingflags" integer NULL,
    "tradingflags" integer NULL,
    "optionflags" integer NULL,
    "creatorid" integer NULL,
    "createddate" timestamp NULL,
    "updaterid" integer NULL,
    "updateddate" timestamp NULL,
    "stationlist" text NULL,
    "comment" text NULL,
    "chargecompanyname" varchar(400) NULL,
    "accountingmemo" varchar(400) NULL,
    PRIMARY KEY ("companyid")
);

CREATE TABLE "userlist" (
    "userid" integer NOT NULL,
    "companyid" integer NULL,
    "name" varchar(255) NULL,
    "nameruby" varchar(255) NULL,
    "station" varchar(255) NULL,
    "post" varchar(255) NULL,
    "mobilephone" varchar(255) NULL,
    "speeddial" integer NULL,
    "email" varchar(255) NULL,
    "account" varchar(255) NULL,
    "password" varchar(255) NULL,
    "comment" text NULL,
    "creatorid" integer NULL,
    "createddate" timestamp NULL,
    "updaterid" integer NULL,
    "updateddate" timestamp NULL,
    PRIMARY KEY ("userid")
);

CREATE TABLE "business" (
    "businessid" integer NOT NULL,
    "indexnum" integer NULL,
    "name" varchar(100) NULL,
    "nameruby" varchar(100) NULL,
    "deleted" smallint NULL,
    PRIMARY KEY ("businessid")
);

CREATE TABLE "districtmaster" (
    "districtid" integer NOT NULL,
    "district" varchar(100) NULL,
    PRIMARY KEY ("districtid")
);

CREATE TABLE "prefecture" (
    "prefectureid" integer NOT NULL,
    "name" varchar(100) NULL,
    "districtid" integer NULL,
    PRIMARY KEY ("prefectureid")
);

CREATE TABLE "morvstationmaster" (
    "morvstationid" integer NOT NULL,
    "stationname" varchar(100) NULL,
    "ordernumber" integer NULL,
    PRIMARY KEY ("morvstationid")
);

CREATE TABLE "morvteammaster" (
    "morvstationid" integer NOT NULL,
    "morvteamid" integer NOT NULL,
    "teamname" varchar(100) NULL,
    PRIMARY KEY ("morvstationid", "morvteamid")
);

CREATE TABLE "morvassignmentmaster" (
    "morvassignmentid" integer NOT NULL,
    "userid" integer NULL,
    "assignmentstartdate" timestamp NULL,
    "assignmentenddate" timestamp NULL,
    "morvstationid" integer NULL,
    "morvteamid" integer NULL,
    PRIMARY KEY ("morvassignmentid")
);

